/*
 * Loads the balances of the previously delivered ECD into the I157 managers that the export shares
 * with this screen. SetListaObj must run before the process, since it binds those managers, the
 * company edit and the two values that are written back. Leaving the preparation field looks the
 * code up and fills in its stored file; confirming runs InicioProcesso, which imports the file.
 * FIncorporadora, set once from the company edit, chooses between the company's own preparations
 * and those of its chart of accounts in lookup, search and import. After a successful chart import
 * the check grid opens.
 */
#include "sped_ecd/uExportacaoI157.h"

#include "platform/accounting/LookupService.h"
#include "platform/accounting/TEMPRESAS_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/TPLANO_PADRAO_ECD_I157MGR.h"
#include "platform/legal/LeitorECD.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace zorv {

namespace {
const QString kMsgCentroCustoI157 = QStringLiteral(
    "A ECD anterior foi entregue com centro de custo. Para garantir a consistência das informações e evitar erros de "
    "validação no Sped ECD, a implantação de saldos também deve ser realizada com centro de custo.");

// The text a control of the opener shows (the bookkeeping form chosen).
QString textoDoControle(QObject *o)
{
    // Tries the known control types in turn, since each gives its text through a different call. A
    // null object fails all the casts and ends as an empty string, while another type is asked for
    // its "text" property.
    if (auto *cb = qobject_cast<QComboBox *>(o))
        return cb->currentText();
    if (auto *ed = qobject_cast<QLineEdit *>(o))
        return ed->text();
    if (auto *bt = qobject_cast<QAbstractButton *>(o))
        return bt->text();
    if (auto *lb = qobject_cast<QLabel *>(o))
        return lb->text();
    if (auto *s = qobject_cast<TString_QZM *>(o))
        return s->GetValor();
    return o ? o->property("text").toString() : QString();
}
} // namespace

TfrExportacaoI157::TfrExportacaoI157(QWidget *parent) : TfrProcesso_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frExportacaoI157"));
    setWindowTitle(QStringLiteral("Exportação do I157 – Transferência de saldos"));
    resize(640, 170);

    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(12, 10, 12, 10);
    g->setHorizontalSpacing(6);

    edCODPLAPADRAOI157 = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
    edCODPLAPADRAOI157->setObjectName(QStringLiteral("edCODPLAPADRAOI157"));
    // Any code is taken as typed (leaving the field says in this screen's
    // own words when the company has no such preparation); the search
    // offers the preparations of the company.
    edCODPLAPADRAOI157->SetTipoCodigo(tcNenhum);
    edCODPLAPADRAOI157->SetDigitos(6);
    edCODPLAPADRAOI157->SetAceitaRetornoNulo(true);
    edCODPLAPADRAOI157->setFixedWidth(80);
    // Lets eventFilter see the keys typed in this edit, so that F3 can open the search.
    edCODPLAPADRAOI157->installEventFilter(this);
    lbCODPLAPADRAOI157 = new QLabel(QStringLiteral("Plano I157:"), pnCadastro_Padrao);
    lbCODPLAPADRAOI157->setObjectName(QStringLiteral("lbCODPLAPADRAOI157"));
    lbCODPLAPADRAOI157->setBuddy(edCODPLAPADRAOI157);
    pnCODPLAPADRAOI157 = new QLabel(pnCadastro_Padrao);
    pnCODPLAPADRAOI157->setObjectName(QStringLiteral("pnCODPLAPADRAOI157"));
    pnCODPLAPADRAOI157->setFrameShape(QFrame::StyledPanel);
    edCODPLAPADRAOI157->SetPainelDescricao(pnCODPLAPADRAOI157);
    spConsultaCODPLAPADRAOI157 = new QToolButton(pnCadastro_Padrao);
    spConsultaCODPLAPADRAOI157->setObjectName(QStringLiteral("spConsultaCODPLAPADRAOI157"));
    spConsultaCODPLAPADRAOI157->setText(QStringLiteral("..."));
    spConsultaCODPLAPADRAOI157->setToolTip(QStringLiteral("Consultar"));
    // Clicking the button leaves the focus where it was, so the click alone does not make the code
    // edit lose it.
    spConsultaCODPLAPADRAOI157->setFocusPolicy(Qt::NoFocus);
    connect(spConsultaCODPLAPADRAOI157, &QToolButton::clicked, this, [this] { spConsultaCODPLAPADRAOI157Click(); });

    edARQUIVO = new TEdit_Diretorio_Padrao_QZM(pnCadastro_Padrao);
    edARQUIVO->setObjectName(QStringLiteral("edARQUIVO"));
    edARQUIVO->SetTipo(todAbrirArquivo);
    edARQUIVO->SetFiltro(ConverteFiltroArquivos(QStringLiteral("Arquivo texto|*.txt")));
    edARQUIVO->setMaxLength(1500);
    // The run checks the file with its own messages.
    edARQUIVO->setValidar(false);
    lbARQUIVO = new QLabel(QStringLiteral("Arquivo:"), pnCadastro_Padrao);
    lbARQUIVO->setObjectName(QStringLiteral("lbARQUIVO"));
    lbARQUIVO->setBuddy(edARQUIVO);

    g->addWidget(lbCODPLAPADRAOI157, 0, 0);
    g->addWidget(edCODPLAPADRAOI157, 0, 1);
    g->addWidget(spConsultaCODPLAPADRAOI157, 0, 2);
    g->addWidget(pnCODPLAPADRAOI157, 0, 3);
    g->addWidget(lbARQUIVO, 1, 0);
    g->addWidget(edARQUIVO, 1, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(2, 1);
    QWidget::setTabOrder(edCODPLAPADRAOI157, edARQUIVO);

    // The exit kind is passed on because edCODPLAPADRAOI157Exit skips its check for some ways of
    // leaving.
    connect(edCODPLAPADRAOI157, &TEdit_Codigo_Search_QZM::OnExit, this,
            [this](TExitKind kind) { edCODPLAPADRAOI157Exit(kind); });
    connect(edARQUIVO, &TEdit_Diretorio_Padrao_QZM::OnEnter, this, [this](TExitKind) { edARQUIVOEnter(); });
}

TfrExportacaoI157::~TfrExportacaoI157() = default;

void TfrExportacaoI157::CreateDAO() { FDAOEmpresasI157 = TEMPRESAS_ECD_I157MGR::CreateMgr(this); }

void TfrExportacaoI157::SetListaObj(const TListaObj &lista)
{
    TfrProcesso_Padrao_QZM::SetListaObj(lista);
    // The numbers are fixed positions in the opener's list, so a change of order there must be
    // matched here.
    FFiliais = lista.As<TListaFiliais>(0);
    FFormaEscrituracao = textoDoControle(lista.Obj(1));
    FDAOContas = lista.As<TPLANOS_TPLA_ECD_I157MGR>(2);
    FEditEMP = lista.As<TEdit_Codigo_Search_QZM>(3);
    FContabilizacao = int(lista.Integer(4));
    FDAOContasIncorp = lista.As<TEMPRESAS_CONTAS_ECD_I157MGR>(5);
    FValores = lista.As<TInteger_Padrao_QZM>(6);
    FArquivo157 = lista.As<TString_QZM>(7);
    // Without the export's managers the screen loads into its own.
    if (!FDAOContas)
        FDAOContas = TPLANOS_TPLA_ECD_I157MGR::CreateMgr(this);
    if (!FDAOContasIncorp)
        FDAOContasIncorp = TEMPRESAS_CONTAS_ECD_I157MGR::CreateMgr(this);

    // Without a company edit this is false, and the chart's preparations are used.
    FIncorporadora = FEditEMP && FEditEMP->GetIncorporadoras();
    edCODPLAPADRAOI157->SetEditMaster(FEditEMP);
    // Only a code above zero is restored from the export; the name panel is then filled directly,
    // without the exit check that would replace the file text.
    if (FValores && FValores->GetValor() > 0) {
        edCODPLAPADRAOI157->SetValorInteger(int(FValores->GetValor()));
        mostraNomePreparacao();
    }
    if (FArquivo157 && !FArquivo157->GetValor().isEmpty())
        edARQUIVO->setText(FArquivo157->GetValor());
}

// The company comes from the export's edit, or from the host's current company when there is no
// edit.
int TfrExportacaoI157::Empresa() const { return FEditEMP ? FEditEMP->ValorInteger() : hostGlobals().WP_EMPRESA; }

bool TfrExportacaoI157::preparacaoExiste(int preparacao)
{
    if (FIncorporadora)
        return FDAOEmpresasI157->getExistePlano(Empresa(), preparacao);
    // A temporary manager without an owner, freed on return; it borrows the connection of the
    // screen's own manager so that both look at the same database session.
    TPLANO_PADRAO_ECD_I157MGR prep(nullptr);
    prep.SetConnection(&FDAOEmpresasI157->GetConnection());
    return prep.getExistePlanoECD(FEditEMP ? FEditEMP->GetCodigoPlanoContas() : 0, preparacao);
}

QString TfrExportacaoI157::arquivoDaPreparacao(int preparacao)
{
    if (FIncorporadora)
        return TEMPRESAS_ECD_I157MGR::getArquivo(this, Empresa(), preparacao);
    return TPLANO_PADRAO_ECD_I157MGR::getArquivo(this, FEditEMP ? FEditEMP->GetCodigoPlanoContas() : 0, preparacao);
}

TTipoCodigo TfrExportacaoI157::TipoPreparacao() const
{
    return FIncorporadora ? tcPrepIncorporadora : tcPreparacaoECDI157;
}

void TfrExportacaoI157::spConsultaCODPLAPADRAOI157Click()
{
    // The edit searches as the preparation kind only while the list is open.
    edCODPLAPADRAOI157->SetTipoCodigo(TipoPreparacao());
    // Search needs the preparation kind set just above. Once the type is back to tcNenhum, typed
    // codes are again judged by the exit handler alone.
    const bool escolheu = edCODPLAPADRAOI157->Search();
    edCODPLAPADRAOI157->SetTipoCodigo(tcNenhum);
    if (escolheu) {
        edCODPLAPADRAOI157->setFocus(Qt::OtherFocusReason);
        // A picked code is treated as if the user had tabbed out of the field, so it goes through
        // the same check and brings in its file and name.
        edCODPLAPADRAOI157Exit(TExitKind::Tab);
    }
}

bool TfrExportacaoI157::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edCODPLAPADRAOI157 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        spConsultaCODPLAPADRAOI157Click();
        // Returning true consumes F3, so the edit's own key handling does not see it.
        return true;
    }
    return TfrProcesso_Padrao_QZM::eventFilter(watched, event);
}

void TfrExportacaoI157::mostraNomePreparacao()
{
    // Cleared first, so a code that is empty or not found leaves no old name on show.
    pnCODPLAPADRAOI157->clear();
    const int preparacao = edCODPLAPADRAOI157->ValorInteger();
    if (preparacao <= 0)
        return;
    PedidoLookup pedido;
    // The lookup is narrowed by the company for a developer and by the chart code for others,
    // matching the split in preparacaoExiste.
    pedido.master = FIncorporadora ? QVariant(Empresa())
                                   : QVariant(FEditEMP ? FEditEMP->GetCodigoPlanoContas() : 0);
    pedido.codigo = preparacao;
    pedido.conexao = &FDAOEmpresasI157->GetConnection();
    // Opened without an owner, so the unique_ptr frees it; a null result or an empty one leaves
    // the panel blank.
    std::unique_ptr<TDAOFactory> linha(abreLookup(nullptr, lookupKind(TipoPreparacao()), pedido));
    if (linha && !linha->IsEmpty())
        pnCODPLAPADRAOI157->setText(linha->FN("BDNOME").AsString());
}

void TfrExportacaoI157::edCODPLAPADRAOI157Exit(TExitKind kind)
{
    // Escape and moving backwards skip the check, so the user can leave the field with an unknown
    // code without being sent back to it.
    if (kind == TExitKind::Escape || isBackwardExit(kind))
        return;
    const int preparacao = edCODPLAPADRAOI157->ValorInteger();
    pnCODPLAPADRAOI157->clear();
    if (preparacao <= 0)
        return;
    if (preparacaoExiste(preparacao)) {
        // The stored file replaces whatever was in the file field, including a path typed by hand,
        // each time a known code is left going forward.
        edARQUIVO->setText(arquivoDaPreparacao(preparacao));
        mostraNomePreparacao();
        return;
    }
    DlgWarOk(QStringLiteral("Nenhum plano cadastrado pra empresa informada"));
    edARQUIVO->clear();
    // Puts the user back on the code after the warning, with the file already cleared so that it
    // does not stay beside an unknown preparation.
    edCODPLAPADRAOI157->setFocus(Qt::OtherFocusReason);
}

void TfrExportacaoI157::edARQUIVOEnter()
{
    // With a file chosen, the preparation may no longer be left empty.
    edCODPLAPADRAOI157->SetAceitaRetornoNulo(edARQUIVO->text().trimmed().isEmpty());
}

bool TfrExportacaoI157::GetInconsistencia()
{
    // The check is given the opener as its object, or this screen when it has no parent.
    QObject *exportacao = parent() ? parent() : this;
    return TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistente(exportacao, edARQUIVO->text().trimmed());
}

void TfrExportacaoI157::InicioProcesso()
{
    const QString arquivo = edARQUIVO->text().trimmed();
    // The first run only records the file, so balances already held in the export's managers are
    // kept. If the first run uses a.txt, the comparison below finds no change; a second run with
    // b.txt releases both managers' balances before the import.
    if (!FArquivoDefinido) {
        FArquivo = arquivo;
        FArquivoDefinido = true;
    }
    const int preparacao = edCODPLAPADRAOI157->ValorInteger();
    if (preparacao <= 0) {
        DlgInfOk(hostGlobals().WP_NOMEUSUARIO + QStringLiteral(", é necessário selecionar o Plano ^I157"));
        edCODPLAPADRAOI157->setFocus(Qt::OtherFocusReason);
        // No return follows, so stopping here relies on AbortaProcesso not coming back to this
        // method.
        AbortaProcesso();
    }
    if (arquivo != FArquivo) {
        // Another file: the balances held are read again from it.
        FArquivo = arquivo;
        // Both managers are released whichever import follows, so neither keeps balances of the
        // earlier file.
        FDAOContas->LiberaItensSaldo();
        FDAOContasIncorp->LiberaItensSaldo();
    }
    // Only a notice: the run goes on after it. The existence test comes first, so the reader is
    // not called for a missing file.
    if (QFileInfo::exists(arquivo) && LeitorECD::ArquivoEntregueComCentroCusto(arquivo))
        DlgInfOk(kMsgCentroCustoI157);
    // Written back before the import, so the export remembers the code and the file even when the
    // import returns false.
    if (FValores)
        FValores->SetValor(preparacao);
    if (FArquivo157)
        FArquivo157->SetValor(arquivo);

    // With no branch ticked, or no branch list given, the import covers the company alone.
    QString filiais = FFiliais ? FFiliais->getCheckedItens() : QString();
    if (filiais.isEmpty())
        filiais = QString::number(Empresa());
    // A developer's own preparation loads into the FDAOContasIncorp manager and ends here without
    // the check grid. If the company has no such preparation, the run falls through to the chart
    // import below.
    if (FIncorporadora && FDAOEmpresasI157->getExistePlano(Empresa(), preparacao)) {
        TEMPRESAS_ECD_I157MGR::GetImportacaoSaldosTransferencia(FFormaEscrituracao, preparacao, filiais, Empresa(),
                                                                 arquivo, this, *FDAOContasIncorp, FContabilizacao);
        return;
    }
    // A false result ends the run without opening the grid.
    if (TPLANO_PADRAO_ECD_I157MGR::GetImportacaoSaldosTransferencia(FFormaEscrituracao, preparacao, filiais, Empresa(),
                                                                     arquivo, this, *FDAOContas, FContabilizacao))
        abreConferencia();
}

void TfrExportacaoI157::abreConferencia()
{
    // The accountant checks the transferred balances against the books.
    TListaObj lista;
    // The grid screen receives these by position, so their order matters. It gets FDAOContas
    // itself, the manager just loaded, and so works on the balances held in memory.
    lista.AddRef(this).AddRef(edCODPLAPADRAOI157).AddRef(FEditEMP).AddRef(FDAOContas).AddRef(FFiliais).AddInteger(
        FContabilizacao);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConfiguraPreparacaoContasECDI157"), this, lista);
}

// Makes the screen available by class name; the finalization below withdraws that name.
void uExportacaoI157_Initialization() { RegisterClass<TfrExportacaoI157>(QStringLiteral("TfrExportacaoI157")); }

void uExportacaoI157_Finalization() { UnRegisterClass(QStringLiteral("TfrExportacaoI157")); }

} // namespace zorv
