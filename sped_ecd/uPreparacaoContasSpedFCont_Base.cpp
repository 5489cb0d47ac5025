/*
 * Runs the mapping of a chart's accounts to referential accounts for one base year, through three
 * linked screens whose texts and limits come from a shared family record. The process screen
 * checks the year and passes chart and year to the grid in a parameter list. The grid reloads
 * after each saved cell or deletion, and leaves its chart and year in wPlanoCopiar and
 * wAnoBaseCopiar for the copy screen it opens. A completed copy writes the new year back into the
 * grid's wNovoAnoBase, which makes the grid close when it is next activated. Queries and writes go
 * through pure virtual hooks that subclasses supply.
 */
#include "sped_ecd/uPreparacaoContasSpedFCont_Base.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TfrPreparacaoContasECF_Padrao_QZM.h"
#include "platform/ui/LookupKinds.h"
#include "platform/ui/TEditorLookupGrid.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrConfiguraPreparacaoContasECF_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace zorv {

const FamiliaTelaPreparacao &familiaTelaSped()
{
    // Built once, on the first call, and kept until the program ends. The screens hold only a
    // reference to this record in m_familia, so it must never become a temporary or a local.
    static const FamiliaTelaPreparacao f = [] {
        FamiliaTelaPreparacao t;
        t.sped = true;
        t.captionProcesso = QStringLiteral("Preparação de exportação para Receita Federal  - Sped");
        t.captionGrade = QStringLiteral("Preparação de exportação para Receita Federal  -  Sped");
        t.captionCopia = QStringLiteral("Importa preparação para outro ano base do Sped");
        t.classeGrade = QStringLiteral("TfrConfiguraPreparacaoContasSped");
        t.classeCopia = QStringLiteral("TfrCopiaPreparacaoContasSped");
        t.perguntaProcesso = QStringLiteral("Deseja realizar a preparação das contas para o Sped?");
        t.anoPadrao = 2013;
        // Last year accepted: recusaAno lets 2013 through and refuses 2014.
        t.anoMaximo = 2013;
        t.colunaGrupo = QStringLiteral("Grupo referencial Sped");
        t.colunaConta = QStringLiteral("Conta referencial Sped");
        t.campoConta = QStringLiteral("BDNOMCTA_SPED");
        t.nomeBotaoCopia = QStringLiteral("spImportaPreparacao");
        t.hintCopia = QStringLiteral("Exporta preparação atual para outro ano base do Sped");
        t.hintExclusao = QStringLiteral("Exclui preparação atual do Sped");
        t.perguntaExclusao = QStringLiteral("Confirma a exclusão da preparação do Sped?");
        t.mensagemExclusao = QStringLiteral("Exclusão realizada com sucesso!");
        t.perguntaImportacao = QStringLiteral("Confirma a importação da preparação do Sped agora?");
        t.mensagemImportacao = QStringLiteral("Importação realizada com sucesso!");
        return t;
    }();
    return f;
}

const FamiliaTelaPreparacao &familiaTelaFCont()
{
    static const FamiliaTelaPreparacao f = [] {
        FamiliaTelaPreparacao t;
        t.sped = false;
        t.captionProcesso = QStringLiteral("Preparação de exportação para Receita Federal  - FCont");
        t.captionGrade = QStringLiteral("Preparação de exportação para Receita Federal  -  FCont - Ano base ");
        t.captionCopia = QStringLiteral("Importa preparação para outro ano base do FCont");
        t.classeGrade = QStringLiteral("TfrConfiguraPreparacaoContasFcont");
        t.classeCopia = QStringLiteral("TfrCopiaPreparacaoContasFCont");
        t.perguntaProcesso = QStringLiteral("Deseja realizar a preparação das contas para o FCont?");
        t.anoPadrao = 0;   // the current year minus one
        // Zero switches the upper limit off, so recusaAno never refuses a year for FCont.
        t.anoMaximo = 0;
        t.colunaGrupo = QStringLiteral("Grupo referencial FCont");
        t.colunaConta = QStringLiteral("Conta referencial FCont");
        t.campoConta = QStringLiteral("BDNOMCTA_FCONT");
        t.nomeBotaoCopia = QStringLiteral("spImportaFormulas");
        t.hintCopia = QStringLiteral("Exporta preparação atual para outro ano base do FCont");
        t.hintExclusao = QStringLiteral("Exclui preparação atual do FCont");
        t.perguntaExclusao = QStringLiteral("Confirma a exclusão da preparação do FCont?");
        t.mensagemExclusao = QStringLiteral(" Exclusão realizada com sucesso!");
        t.perguntaImportacao = QStringLiteral("Confirma a importação da preparação do FCont agora?");
        t.mensagemImportacao = QStringLiteral(" Importação realizada com sucesso!");
        return t;
    }();
    return f;
}

namespace {

// A positive anoPadrao is used as it stands, so SPED gives 2013. Zero means the year before
// today's: with a current date in 2020, FCont gives 2019.
int anoPadraoDaFamilia(const FamiliaTelaPreparacao &f)
{
    return f.anoPadrao > 0 ? f.anoPadrao : TEdit_Date_Padrao_QZM::Hoje().year() - 1;
}

// The integer a parameter slot holds: a boxed integer or an edit's value
// (a year edit gives its year).
int valorDoSlot(const TListaObj &lista, int i)
{
    return TfrConfiguraPreparacaoContasECF_Padrao_QZM::ValorDoParametro(lista, i, true);
}

} // namespace

// ---------------------------------------------------------------------------
// Process screen
// ---------------------------------------------------------------------------

TfrPreparacaoContasSpedFCont_Base::TfrPreparacaoContasSpedFCont_Base(const FamiliaTelaPreparacao &familia,
                                                                     QWidget *parent)
    : TfrPreparacaoContasECF_Padrao_QZM(parent), m_familia(familia)
{
    setWindowTitle(familia.captionProcesso);
    // The handlers below cover both ways through the year edit: entering it blank fills in the
    // default, and leaving it forwards checks the limit.
    spConsulta->setVisible(true);
    connect(edAno, &TEdit_Date_Padrao_QZM::OnEnter, this, [this] { edAnoEnter(); });
    connect(edAno, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind how) { edAnoExit(how); });
}

void TfrPreparacaoContasSpedFCont_Base::spConsultaClick() { edCODPLAPADRAO->Search(); }

void TfrPreparacaoContasSpedFCont_Base::FormShow()
{
    // The default year is written after the inherited FormShow, so it replaces whatever the edit
    // holds at that point, each time this runs.
    TfrPreparacaoContasECF_Padrao_QZM::FormShow();
    edAno->setText(QString::number(anoPadraoDaFamilia(m_familia)));
}

void TfrPreparacaoContasSpedFCont_Base::edAnoEnter()
{
    if (edAno->IsBlank())
        edAno->setText(QString::number(anoPadraoDaFamilia(m_familia)));
}

void TfrPreparacaoContasSpedFCont_Base::edAnoExit(TExitKind how)
{
    // Only a forward exit is checked. Going back to an earlier control is not held up by a refused
    // year.
    if (isForwardExit(how))
        recusaAno();
}

bool TfrPreparacaoContasSpedFCont_Base::recusaAno()
{
    // The limit test comes first, so a family without a maximum returns before the year is even
    // read.
    if (m_familia.anoMaximo <= 0 || Ano() <= m_familia.anoMaximo)
        return false;
    DlgInfOk(QStringLiteral("A preparação de ano base superior a 2013 deverá ser efetuada juntamente com a preparação "
                            "da ECF, pois o plano de contas referencial foi unificado entre a ECD e a ECF."));
    edAno->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfrPreparacaoContasSpedFCont_Base::PodeIniciarProcesso()
{
    // The process can be started without the year edit ever being entered or left, so the blank
    // default and the limit are both applied again here, before the inherited checks. The default
    // must come first, because recusaAno judges the year in the edit.
    if (edAno->IsBlank())
        edAno->setText(QString::number(anoPadraoDaFamilia(m_familia)));
    if (recusaAno())
        return false;
    return TfrPreparacaoContasECF_Padrao_QZM::PodeIniciarProcesso();
}

void TfrPreparacaoContasSpedFCont_Base::InicioProcesso()
{
    // Calls the TfrProcesso_Padrao_QZM version directly, passing over the one of the immediate
    // base class; the parameter list is built here instead.
    TfrProcesso_Padrao_QZM::InicioProcesso();
    if (edAno->IsBlank())
        edAno->setText(QString::number(anoPadraoDaFamilia(m_familia)));
    // Starts from a fresh list so that a second run does not append to the first one's slots. The
    // positions are a contract with the grid's SetListaObj: 0 is the chart, 1 the export marker,
    // left nil here, and 2 the year.
    FListaObj = TListaObj();
    FListaObj.AddRef(edCODPLAPADRAO).AddNil().AddRef(edAno);
}

void TfrPreparacaoContasSpedFCont_Base::FimProcesso()
{
    TfrPreparacaoContasECF_Padrao_QZM::FimProcesso();
    // DonoDaGrade decides which branch of the grid's FormCreate finds the chart. m_grade is a
    // QPointer, so it turns null by itself once the grid is destroyed, and Grade() cannot return a
    // dangling pointer.
    m_grade = TPackagesUtil::CarregaFormParamsObj(m_familia.classeGrade, DonoDaGrade(), FListaObj);
}

// ---------------------------------------------------------------------------
// Grid screen
// ---------------------------------------------------------------------------

TfrConfiguraPreparacaoContas_Base::TfrConfiguraPreparacaoContas_Base(const FamiliaTelaPreparacao &familia,
                                                                     QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent), m_familia(familia)
{
    // The constructor only builds widgets and connections. The family hooks are pure virtual and
    // cannot be reached while this base part is under construction, so columns, lookups and data
    // wait for FormCreate and SetDAOFactory.
    setWindowTitle(familia.captionGrade);
    spImportaPreparacao = AddBotao(familia.nomeBotaoCopia, QStringLiteral("Outro ano base"), familia.hintCopia,
                                   style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    spCancelar = AddBotao(QStringLiteral("spCancelar"), QStringLiteral("Excluir preparação"), familia.hintExclusao,
                          style()->standardIcon(QStyle::SP_TrashIcon));
    connect(spImportaPreparacao, &QToolButton::clicked, this, [this] { spImportaPreparacaoClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
    FieldsContainer1 = new TEditorLookupGrid(grGrid);
    FieldsContainer1->setObjectName(QStringLiteral("FieldsContainer1"));
    // An edited lookup cell comes back through this callback with its field name and text, and
    // SalvaCelula stores it and reloads the grid.
    FieldsContainer1->OnSalvar = [this](const QString &campo, const QString &texto) { SalvaCelula(campo, texto); };
    FieldsContainer1->OnErro = [](const QString &mensagem) { DlgWarOk(mensagem); };
}

TfrConfiguraPreparacaoContas_Base::~TfrConfiguraPreparacaoContas_Base() = default;

TDAOFactory *TfrConfiguraPreparacaoContas_Base::SetDAOFactory()
{
    TDAOFactory *mgr = CriaManager();
    // The manager is stored before AbreGrade runs, so that the hook already finds it in
    // FDAOFactory.
    FDAOFactory = mgr;
    AbreGrade();   // no chart yet: an empty list with the grid's columns
    return mgr;
}

void TfrConfiguraPreparacaoContas_Base::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCODTPLA"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDCTALON"), QStringLiteral("Classificação"), 130);
    grGrid->AddColuna(QStringLiteral("BDTIPCTA"), QStringLiteral("Tipo"), 40, Qt::AlignLeft | Qt::AlignVCenter);
    grGrid->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Nome"), 260);
    grGrid->AddColuna(QStringLiteral("BDNOME"), m_familia.colunaGrupo, 180);
    grGrid->AddColuna(m_familia.campoConta, m_familia.colunaConta, 280);
    if (m_familia.sped)
        grGrid->AddColuna(QStringLiteral("BDDTFIMVALIDADE"), QStringLiteral("Inativa desde"), 90);
    FieldsContainer1->AddColunaLookup(QStringLiteral("BDNOME"), Grupos());
    // The group list is loaded once, but the referential accounts start empty: CarregaGrade
    // refills them on each load, after the chart and year fields have been updated.
    FieldsContainer1->AddColunaLookup(m_familia.campoConta, QStringList());

    // Opened from the chart edit of a process screen (SPED), or by the
    // process screen itself (FCont): its chart, and year, at once.
    if (auto *ed = qobject_cast<TEdit_Codigo_Search_QZM *>(parent())) {
        // The edit supplies only the chart. FAno keeps its value, 0 on a new form, until
        // SetListaObj takes the year from slot 2 and loads again.
        FCodPlanoEmp = ed->ValorInteger();
        CarregaGrade();
    } else if (auto *processo = qobject_cast<TfrPreparacaoContasECF_Padrao_QZM *>(parent())) {
        FCodPlanoEmp = processo->CodPlano();
        FAno = processo->Ano();
        CarregaGrade();
    }
}

void TfrConfiguraPreparacaoContas_Base::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // Row deletion is closed off here as well as in PodeDeletarRegistro. What this screen deletes
    // is a whole preparation, through spCancelar.
    for (QToolButton *b : {spExcluir, spExcluirTodos}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    SetConsultaSoletrada(true);
    spRepetePesquisa->setEnabled(true);
}

void TfrConfiguraPreparacaoContas_Base::SetListaObj(const TListaObj &lista)
{
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    // The ECD export hands [1]: only the analytic accounts still unmapped.
    FExportacao = lista.Count() > 1 && !lista.IsNil(1);
    FCodPlanoEmp = valorDoSlot(lista, 0);
    FAno = valorDoSlot(lista, 2);
    CarregaGrade();
}

void TfrConfiguraPreparacaoContas_Base::atualizaCaption()
{
    // The title is rebuilt from the family text rather than from the current title, so repeated
    // loads do not pile up years. The FCont text ends in "Ano base ", so 2012 gives "... Ano base
    // 2012"; the SPED title carries no year.
    setWindowTitle(m_familia.sped ? m_familia.captionGrade : m_familia.captionGrade + QString::number(FAno));
    FCaptionOriginal = windowTitle();
}

void TfrConfiguraPreparacaoContas_Base::CarregaGrade(int manterConta)
{
    // Only SPED years after 2011 select "2": 2011 gives "1" and 2012 gives "2", while FCont gives
    // "1" for any year. It is set before the hooks below are called, so they see the value that
    // belongs to FAno.
    FCodPlaPadraoSped = m_familia.sped && FAno > 2011 ? QStringLiteral("2") : QStringLiteral("1");
    // The copy screen reads these two in its FormShow, so they must follow the chart and year now
    // shown.
    wPlanoCopiar = FCodPlanoEmp;
    wAnoBaseCopiar = FAno;
    atualizaCaption();
    FieldsContainer1->SetItens(m_familia.campoConta, ContasReferenciais());
    QVariantList params;
    // SelectGrade fills params along with the SQL text, so it has to run before SetFilterSearch
    // receives both.
    const QString sql = SelectGrade(params);
    SetFilterSearch(sql, params);
    AbreGrade();
    // Reopening loses the position, so the account is searched for from the first row. It may have
    // dropped out of the filter, for instance after being mapped in export mode; the loop then
    // ends at EOF and the cursor returns to the first row.
    if (manterConta > 0) {
        TDAOFactory *mgr = GetDAOFactory();
        for (mgr->First(); !mgr->EOF(); mgr->Next())
            if (mgr->FN("BDCODTPLA").AsInteger() == manterConta)
                break;
        if (mgr->EOF())
            mgr->First();
    }
    AtualizaQuantidade();
}

void TfrConfiguraPreparacaoContas_Base::SalvaCelula(const QString &campo, const QString &texto)
{
    TDAOFactory *mgr = GetDAOFactory();
    if (!mgr || mgr->IsEmpty())
        return;
    // The row's values are copied before anything is written, because CarregaGrade reopens the
    // list and the cursor no longer stands on this row. The account number then serves to find it
    // again.
    const int conta = int(mgr->FN("BDCODTPLA").AsInteger());
    const QString classificacao = mgr->FN("BDCTALON").AsString();
    const int tipo = int(mgr->FN("BDTIPCTA").AsInteger());
    // The field name tells the two editable columns apart, ignoring case: campoConta means the
    // referential account, and anything else is treated as the group.
    const bool contaReferencial = campo.compare(m_familia.campoConta, Qt::CaseInsensitive) == 0;
    GravaCelula(contaReferencial, conta, classificacao, tipo, texto.trimmed());
    CarregaGrade(conta);
}

void TfrConfiguraPreparacaoContas_Base::spImportaPreparacaoClick()
{
    // Clears the result of an earlier copy, so that the grid closes only if the copy opened now
    // succeeds. The grid passes itself as owner, which is how the copy screen's Grade() finds it.
    wNovoAnoBase = 0;
    TPackagesUtil::CarregaFormParamsObj(m_familia.classeCopia, this, TListaObj());
}

void TfrConfiguraPreparacaoContas_Base::spCancelarClick()
{
    if (DlgConfSimNao(m_familia.perguntaExclusao) != mrYes)
        return;
    // A whole year's preparation goes: the user confirms with the password,
    // as every other preparation's deletion asks.
    if (!TUsuarioMGR::ShowSeguranca(this, hostGlobals().WP_NOMEUSUARIO))
        return;
    // A failure is shown and ends here, without the success message or a reload, so the grid keeps
    // the rows it had.
    try {
        ExcluiPreparacao();
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
        return;
    }
    DlgInfOk(m_familia.mensagemExclusao);
    CarregaGrade();
}

void TfrConfiguraPreparacaoContas_Base::OnActivate()
{
    // Back from a copy to another year: this year's grid has served.
    if (wNovoAnoBase > 0)
        QTimer::singleShot(0, this, [this] { close(); });
}

void TfrConfiguraPreparacaoContas_Base::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                         TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString nome = coluna.FieldName.toUpper();
    const int tipo = int(campo.FN(QStringLiteral("BDTIPCTA")).AsInteger());
    // Indents the name by one space for each dot in the classification: "1.1.02" has two dots and
    // gets two spaces. This runs before the selected-row return below, so that row gets its text
    // changes too.
    if (nome == QLatin1String("BDNOMCTA"))
        texto = QString(campo.FN(QStringLiteral("BDCTALON")).AsString().count(QLatin1Char('.')), QLatin1Char(' ')) + texto;
    else if (nome == QLatin1String("BDTIPCTA"))
        texto = tipo == 0 ? QStringLiteral(" T") : tipo == 2 ? QStringLiteral(" C") : QString();
    if (campo.Row() == grGrid->LinhaAtual())
        return;   // the selected row keeps the highlight colours
    const QDate fim = campo.FN(QStringLiteral("BDDTFIMVALIDADE")).AsDate();
    // The end date itself still counts as active: an account turns inactive the day after it.
    // Without a valid date it stays active.
    const bool inativa = fim.isValid() && fim < TEdit_Date_Padrao_QZM::Hoje();
    // The families colour differently: blue marks type 1 in SPED but type 0 in FCont. An inactive
    // account gets a red date cell in SPED, whereas in FCont, which has no date column, every cell
    // of the row turns grey.
    if (m_familia.sped) {
        if (tipo == 1)
            canvas.FontColor = QColor(Qt::blue);
        else if (tipo == 2)
            canvas.FontColor = QColor(Qt::darkGreen);
        if (nome == QLatin1String("BDDTFIMVALIDADE") && inativa) {
            canvas.BrushColor = QColor(Qt::red);
            canvas.FontColor = QColor(Qt::white);
        }
    } else {
        if (tipo == 0)
            canvas.FontColor = QColor(Qt::blue);
        else if (tipo == 2)
            canvas.FontColor = QColor(Qt::darkGreen);
        if (inativa)
            canvas.BrushColor = QColor(0xC0, 0xC0, 0xC0);
    }
}

// ---------------------------------------------------------------------------
// Copy screen
// ---------------------------------------------------------------------------

TfrCopiaPreparacaoContas_Base::TfrCopiaPreparacaoContas_Base(const FamiliaTelaPreparacao &familia, QWidget *parent)
    : TfrProcesso_Padrao_QZM(parent), m_familia(familia)
{
    setWindowTitle(familia.captionCopia);
    montaPainelCopia();
}

void TfrCopiaPreparacaoContas_Base::montaPainelCopia()
{
    auto *grade = new QGridLayout(pnCadastro_Padrao);
    grade->setContentsMargins(12, 8, 12, 8);
    TfrPreparacaoContasECF_Padrao_QZM::MontaEditPlanoContas(pnCadastro_Padrao, grade, 0, QStringLiteral("pnDESCPLAPADRAO"),
                                                            lbCODPLAPADRAO, edCODPLAPADRAO, pnDESCPLAPADRAO);
    lbAnoBaseAtual = new QLabel(QStringLiteral("Ano base atual:"), pnCadastro_Padrao);
    edAnoBaseAtual = new TEdit_Date_Padrao_QZM(tdAno, pnCadastro_Padrao);
    edAnoBaseAtual->setObjectName(QStringLiteral("edAnoBaseAtual"));
    lbAnoBaseAtual->setBuddy(edAnoBaseAtual);
    lbNovoAnoBase = new QLabel(QStringLiteral("Novo ano base:"), pnCadastro_Padrao);
    edNovoAnoBase = new TEdit_Date_Padrao_QZM(tdAno, pnCadastro_Padrao);
    edNovoAnoBase->setObjectName(QStringLiteral("edNovoAnoBase"));
    lbNovoAnoBase->setBuddy(edNovoAnoBase);
    grade->addWidget(lbAnoBaseAtual, 1, 0);
    grade->addWidget(edAnoBaseAtual, 1, 1);
    grade->addWidget(lbNovoAnoBase, 2, 0);
    grade->addWidget(edNovoAnoBase, 2, 1);
    // The spare width and height go to column 2 and to the empty row 3, which keeps the fields
    // together at the top.
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(3, 1);
    connect(edNovoAnoBase, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind how) { edNovoAnoBaseExit(how); });
    // The new year is the one control that takes the focus, so Tab and Enter
    // would find nowhere to go: they leave it forwards here.
    edNovoAnoBase->installEventFilter(this);
}

bool TfrCopiaPreparacaoContas_Base::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edNovoAnoBase && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        // With Shift held the key falls through to the inherited filter, so only a forward move
        // can start the copy.
        if ((key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter)
            && !(ke->modifiers() & Qt::ShiftModifier)) {
            // The typed year is completed first, because edNovoAnoBaseExit reads it at once.
            // Returning true then consumes the key, so the edit does not handle it a second time.
            edNovoAnoBase->Completar();
            edNovoAnoBaseExit(key == Qt::Key_Tab ? TExitKind::Tab : TExitKind::Enter);
            return true;
        }
    }
    return TfrProcesso_Padrao_QZM::eventFilter(watched, event);
}

TfrConfiguraPreparacaoContas_Base *TfrCopiaPreparacaoContas_Base::Grade() const
{
    // Null when the parent is not a grid of this family of screens, so callers test the result
    // before using it.
    return qobject_cast<TfrConfiguraPreparacaoContas_Base *>(parent());
}

int TfrCopiaPreparacaoContas_Base::AnoBaseAtual() const { return edAnoBaseAtual->GetData_Ano(); }
int TfrCopiaPreparacaoContas_Base::NovoAnoBase() const { return edNovoAnoBase->GetData_Ano(); }

void TfrCopiaPreparacaoContas_Base::FormShow()
{
    TfrProcesso_Padrao_QZM::FormShow();
    if (TfrConfiguraPreparacaoContas_Base *g = Grade()) {
        edCODPLAPADRAO->SetValorInteger(g->wPlanoCopiar);
        if (g->wAnoBaseCopiar > 0)
            edAnoBaseAtual->setText(QString::number(g->wAnoBaseCopiar));
    }
    // Chart and current year come from the grid and are locked, which leaves the new year as the
    // only input.
    edCODPLAPADRAO->setEnabled(false);
    edAnoBaseAtual->setEnabled(false);
    edNovoAnoBase->setFocus(Qt::OtherFocusReason);
}

void TfrCopiaPreparacaoContas_Base::PosicionaFocus() { edNovoAnoBase->setFocus(Qt::OtherFocusReason); }

void TfrCopiaPreparacaoContas_Base::edNovoAnoBaseExit(TExitKind how)
{
    // Does nothing on a backward exit, without a year, or while a run is in progress. The last
    // test matters because dialogs and focus changes during the run can make the edit lose focus
    // again.
    if (!isForwardExit(how) || NovoAnoBase() <= 0 || EmExecucao())
        return;
    if (NovoAnoBase() == AnoBaseAtual()) {
        PodeIniciarProcesso();   // tells and refocuses
        return;
    }
    // Leaving the new year starts the copy (the confirm button does the same).
    QTimer::singleShot(0, this, [this] { ExecutaProcesso(); });
}

bool TfrCopiaPreparacaoContas_Base::PodeIniciarProcesso()
{
    // Equal years get a message, but only when a year was given: with both at 0 the test fails and
    // the next check just moves the focus back silently. That check also stops a run when the grid
    // supplied no chart or current year.
    if (NovoAnoBase() > 0 && NovoAnoBase() == AnoBaseAtual()) {
        DlgWarOk(QStringLiteral("Ano atual e novo ano base não podem ser iguais. Informe um novo ano base!"));
        edNovoAnoBase->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (NovoAnoBase() <= 0 || AnoBaseAtual() <= 0 || edCODPLAPADRAO->ValorInteger() <= 0) {
        edNovoAnoBase->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
}

bool TfrCopiaPreparacaoContas_Base::GetProcesso()
{
    // The question is asked here because GetPerguntaConfirmaProcesso returns false for this
    // screen. A refusal returns to the new year so that it can be corrected.
    if (DlgConfSimNao(m_familia.perguntaImportacao) != mrYes) {
        edNovoAnoBase->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TfrCopiaPreparacaoContas_Base::Processo()
{
    // Both flags are cleared before each run, so a repeated attempt does not report the previous
    // outcome. If Copia throws, m_concluida stays false and CloseAfterExecute does not ask for the
    // form to close.
    m_concluida = false;
    m_planoReferencialMudou = false;
    m_concluida = Copia(edCODPLAPADRAO->ValorInteger(), AnoBaseAtual(), NovoAnoBase());
}

void TfrCopiaPreparacaoContas_Base::FimProcesso()
{
    TfrProcesso_Padrao_QZM::FimProcesso();
    // A cancelled copy leaves the form open on the new year, and the grid's wNovoAnoBase is not
    // touched, so the grid stays open too.
    if (!m_concluida) {
        DlgInfOk(QStringLiteral("Importação cancelada. A preparação do ano base %1 não foi alterada.").arg(NovoAnoBase()));
        edNovoAnoBase->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The year reaches the grid before this form is hidden, so an activation of the grid from then
    // on already finds it above 0 and closes it.
    if (TfrConfiguraPreparacaoContas_Base *g = Grade())
        g->wNovoAnoBase = NovoAnoBase();
    if (m_planoReferencialMudou)
        DlgInfOk(QStringLiteral("Em 2012 o plano de contas referencial mudou. Deverá ser revista a parametrização das contas."));
    hide();
    DlgInfOk(m_familia.mensagemImportacao);
}

void TfrCopiaPreparacaoContas_Base::spCancelarClick()
{
    // Cancelling resets the grid's marker, so returning to it does not close it.
    if (TfrConfiguraPreparacaoContas_Base *g = Grade())
        g->wNovoAnoBase = 0;
    TfrProcesso_Padrao_QZM::spCancelarClick();
}

} // namespace zorv
