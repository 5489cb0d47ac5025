/*
 * Lists the lines of one formula plan and, once companies are chosen, paints beside each line the
 * value it yields. FormCreate takes the plan code from the opening edit, and SetPlano then loads
 * the plan's rows, name and kind. Calculated values are not written to the dataset: CalculaValores
 * keeps them in FValores by classification and grGridMostraDado looks them up while painting.
 * FParser lives on between calculations, so its balances can be reused, and its existence decides
 * whether edits trigger a recalculation. Other screens report back through after-close callbacks
 * that reload, recompute or refresh the form.
 */
#include "formulas/uConsultaFormulasPlanoFormulas.h"

#include "formulas/uConsultaFormulasPlanoFormulas_Valores.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TFiltroConsulta.h"
#include "platform/accounting/TFormulaMGR.h"
#include "platform/accounting/TParserZorvanta.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// BDVALOR and BDDC are selected as NULL so that the grid has fields to hang those columns on;
// their text is supplied at paint time. BDNOMCTA comes from a subquery on chart and account code,
// so a line without a reference account stays in the list with a NULL name. The statement has one
// placeholder, the plan code, and each use must pass exactly that.
const char *const kSelectLinhas =
    "SELECT BDCODPFOR, BDCODFOR, BDCLAFOR, BDTIPFOR, BDAPEFOR, BDNOMFOR, BDCONDICAO, BDNEGFOR, BDSUBLFOR, "
    "BDLINSEMVALFOR, BDDESCFOR, BDCODTPLA, BDNOTAEXP, BDGRUPOFOR, BDTERCEIRO, BDTIPFOR_TERC, BDCODTPLA_TERC, "
    "CAST(NULL AS VARCHAR(20)) AS BDVALOR, CAST(NULL AS VARCHAR(1)) AS BDDC, BDDLPAECD, "
    "(SELECT TPLA.BDNOMCTA FROM PLANOS_TPLA TPLA WHERE TPLA.BDCODPLAPADRAO = TPFO.BDCODPLAPADRAO "
    "AND TPLA.BDCODTPLA = TPFO.BDCODTPLA) AS BDNOMCTA "
    "FROM ZORV_BASE_TFORMULA_TPFO TPFO WHERE BDCODPFOR = ? ORDER BY BDCLAFOR";

} // namespace

// Builds the tool bar, the read-only formula memo below the grid and the signal connections.
// Nothing is loaded here, because the plan is not known until FormCreate.
TfrConsultaFormulasPlanoFormulas::TfrConsultaFormulasPlanoFormulas(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaFormulasPlanoFormulas"));
    setWindowTitle(QStringLiteral("Consulta de plano de fórmulas"));
    resize(980, 560);
    FFiltro = new TFiltroConsulta(this);
    inInconsistencias = new TInconsistencias_QZM(this);
    spSaldoEmpresa = AddBotao(QStringLiteral("spSaldoEmpresa"), QStringLiteral("Empresa"),
                              QStringLiteral("Seleciona empresa para visualizar o valor da fórmula"));
    spAtualizaValor = AddBotao(QStringLiteral("spAtualizaValor"), QStringLiteral("Atualizar"),
                               QStringLiteral("Atualizar valor da fórmula"));
    spValidaDRE = AddBotao(QStringLiteral("spValidaDRE"), QStringLiteral("Validar"),
                           QStringLiteral("Validar plano de fórmulas da DRE (Selecione a empresa)"));
    spTrocaGrupoConta = AddBotao(QStringLiteral("spTrocaGrupoConta"), QStringLiteral("Classificação"),
                                 QStringLiteral("Troca classificação da fórmula"));
    spConsultaDiferenca = AddBotao(QStringLiteral("spConsultaDiferenca"), QStringLiteral("Relatório"),
                                   QStringLiteral("Visualizar relatório"));
    // These start disabled: refreshing and validating need the company dialog to be confirmed
    // first, and changing the classification needs the cursor on the BDCLAFOR column.
    spAtualizaValor->setEnabled(false);
    spValidaDRE->setEnabled(false);
    spTrocaGrupoConta->setEnabled(false);
    mmDescricaoFormula = new QPlainTextEdit(pnCliente);
    mmDescricaoFormula->setObjectName(QStringLiteral("mmDescricaoFormula"));
    mmDescricaoFormula->setReadOnly(true);
    mmDescricaoFormula->setFixedHeight(60);
    auto *titulo = new QLabel(QStringLiteral("Descrição Fórmula"), pnCliente);
    titulo->setObjectName(QStringLiteral("lbDescricaoFormula"));
    layoutCliente->addWidget(titulo);
    layoutCliente->addWidget(mmDescricaoFormula);
    connect(spSaldoEmpresa, &QToolButton::clicked, this, [this] { spSaldoEmpresaClick(); });
    connect(spAtualizaValor, &QToolButton::clicked, this, [this] { spAtualizaValorClick(); });
    connect(spValidaDRE, &QToolButton::clicked, this, [this] { spValidaDREClick(); });
    connect(spTrocaGrupoConta, &QToolButton::clicked, this, [this] { spTrocaGrupoContaClick(); });
    connect(spConsultaDiferenca, &QToolButton::clicked, this, [this] { spConsultaDiferencaClick(); });
    // Wide enough at its default size for every tool-bar caption to show whole.
    const QMargins margens = layout() ? layout()->contentsMargins() : QMargins();
    resize(qMax(width(), tbBarraConsulta->sizeHint().width() + margens.left() + margens.right()), height());
}

TfrConsultaFormulasPlanoFormulas::~TfrConsultaFormulasPlanoFormulas() = default;

static Connection &conexaoConsultaFormulas(QObject *o) { return ConexaoDoDono(o); }

// The order matters. FPlano is read first because SetDAOFactory passes it as the query parameter.
// The columns are built before SetPlano, which looks one up by name to show or hide it, and
// SetPlano also uses FFormulaMGR without a check, so the manager must exist by then. With no plan
// found, FPlano stays 0 and SetPlano is left to a later caller.
void TfrConsultaFormulasPlanoFormulas::FormCreate()
{
    // The plan of the opening edit: its master holds the plan code.
    if (auto *edit = qobject_cast<TEdit_Codigo_Search_QZM *>(parent())) {
        if (TEdit_Codigo_Search_QZM *master = edit->EditMaster()) {
            FPlano = master->ValorInteger();
            if (master->PainelDescricao())
                FNomePlano = master->PainelDescricao()->text();
        }
    }
    TfrConsulta_Padrao_QZM::FormCreate();
    montaColunas();
    if (FPlano > 0)
        SetPlano(FPlano, FNomePlano);
    // The signal fires for a change of row and for a change of column: the memo depends on the
    // row, the classification button on the column.
    connect(grGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        atualizaMemo();
        aplicaSelecaoColuna();
    });
    SetTelaCadastro(QStringLiteral("TfrCadFormulasPlanoFormulas"));
}

// Creates the line manager that the rest of the form works through. The three typed fields are
// expressions of the SELECT and not plain columns of the line table, so their type is stated
// before the command is set. The command and the search filter get the same SQL and parameter, as
// they do again in SetPlano; change them together.
TDAOFactory *TfrConsultaFormulasPlanoFormulas::SetDAOFactory()
{
    FFormulaMGR = TFormulaMGR::CreateMgr(this, false);
    FFormulaMGR->SetFieldType(QStringLiteral("BDVALOR"), FieldType::String);
    FFormulaMGR->SetFieldType(QStringLiteral("BDDC"), FieldType::String);
    FFormulaMGR->SetFieldType(QStringLiteral("BDNOMCTA"), FieldType::String);
    FFormulaMGR->CommandText(QString::fromLatin1(kSelectLinhas), eaNone, false, {FPlano});
    SetFilterSearch(QString::fromLatin1(kSelectLinhas), {FPlano});
    return FFormulaMGR;
}

// Clears the grid before adding, so a second call would not duplicate columns. The captions
// contain accents and are therefore decoded as UTF-8, while the field names are plain ASCII.
// BDVALOR and BDDC stay hidden until CalculaValores shows them, and BDDLPAECD until SetPlano meets
// a plan of kind 2.
void TfrConsultaFormulasPlanoFormulas::montaColunas()
{
    const struct {
        const char *campo;
        const char *titulo;
    } colunas[] = {
        {"BDCODFOR", "Código"},          {"BDCLAFOR", "Classificação"}, {"BDTIPFOR", "Tipo"},
        {"BDAPEFOR", "Apelido"},         {"BDNOMFOR", "Nome"},          {"BDNEGFOR", "Negrito"},
        {"BDSUBLFOR", "Sublinhado"},     {"BDLINSEMVALFOR", "Sem valor"}, {"BDDESCFOR", "Fórmula"},
        {"BDCODTPLA", "Conta Referência"}, {"BDNOMCTA", "Nome Conta Referência"},
        {"BDCONDICAO", "Condição de impressão"}, {"BDNOTAEXP", "Nota explicativa"}, {"BDGRUPOFOR", "Natureza"},
        {"BDTERCEIRO", "Participante"},  {"BDTIPFOR_TERC", "Tipo de fórmula de participante"},
        {"BDCODTPLA_TERC", "Conta de participante"}, {"BDVALOR", "Valor da fórmula"}, {"BDDC", "D/C"},
        {"BDDLPAECD", "Indicador de saldo"},
    };
    grGrid->ClearColunas();
    for (const auto &c : colunas)
        grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(QStringLiteral("BDVALOR")), false);
    grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(QStringLiteral("BDDC")), false);
    grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(QStringLiteral("BDDLPAECD")), false);
}

// The cast is needed because the connection helper takes a non-const QObject, while this lookup
// leaves the form unchanged. A null name becomes an empty string.
QString TfrConsultaFormulasPlanoFormulas::nomeDoPlano() const
{
    const QVariant nome = TPlanoFormulaMGR::GetCampoPlanoFormulas(conexaoConsultaFormulas(const_cast<TfrConsultaFormulasPlanoFormulas *>(this)),
                                                                  FPlano, QStringLiteral("BDNOMPFOR"));
    return nome.toString();
}

// Switches the form to another plan: name, kind, caption, column visibility, query and row count
// are all refreshed here. An empty name is looked up in the database. The memo comes last, since
// it shows the current row of the newly loaded list.
void TfrConsultaFormulasPlanoFormulas::SetPlano(int plano, const QString &nome)
{
    FPlano = plano;
    FNomePlano = nome.isEmpty() ? nomeDoPlano() : nome;
    Connection &c = conexaoConsultaFormulas(this);
    // The search starts from the plan's lines, so a plan without lines gives no row. The kind is
    // then -1, which matches neither the test for kind 2 below nor the one for kind 1 that enables
    // the validation button.
    const QVariant tipo = Sql::scalar(c,
                                      QStringLiteral("SELECT TFOR.BDTIPFOR FROM ZORV_BASE_TFORMULA_TPFO PFO "
                                                     "LEFT JOIN ZORV_BASE_TFORMULA TFOR ON TFOR.BDCODPFOR = PFO.BDCODPFOR "
                                                     "WHERE TFOR.BDCODPFOR = ? LIMIT 1"),
                                      {plano});
    FTipoPlano = tipo.isNull() ? -1 : tipo.toInt();
    setWindowTitle(QStringLiteral("Consulta de plano de fórmulas %1 - %2").arg(plano).arg(FNomePlano));
    grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(QStringLiteral("BDDLPAECD")), FTipoPlano == 2);
    SetFilterSearch(QString::fromLatin1(kSelectLinhas), {plano});
    FFormulaMGR->CommandText(QString::fromLatin1(kSelectLinhas), eaNone, false, {plano});
    AtualizaQuantidade();
    atualizaMemo();
}

// Shows the full formula text of the current row. An inactive or empty dataset has no row to read,
// so the memo is blanked instead of keeping the previous line's text.
void TfrConsultaFormulasPlanoFormulas::atualizaMemo()
{
    mmDescricaoFormula->setPlainText(FFormulaMGR && FFormulaMGR->Active() && !FFormulaMGR->IsEmpty()
                                         ? FFormulaMGR->FN("BDDESCFOR").AsString()
                                         : QString());
}

// The enabled state is more than cosmetic: spTrocaGrupoContaClick tests it, so F4 too works only
// while the cursor is on BDCLAFOR.
void TfrConsultaFormulasPlanoFormulas::aplicaSelecaoColuna()
{
    spTrocaGrupoConta->setEnabled(GetCampoAtual().compare(QLatin1String("BDCLAFOR"), Qt::CaseInsensitive) == 0);
}

// Before any parser exists the text is empty. The classification is trimmed because
// CalculaValoresPlanoFormulas trims its keys. A missing key becomes "no balance" and shows blank,
// which keeps it distinct from a line whose balance is zero. For example, a stored -150 with
// nature 0 gives the amount 150 without its sign, and "C" when dc is true.
QString TfrConsultaFormulasPlanoFormulas::TextoValor(const QString &classificacao, int natureza, bool dc) const
{
    if (!FParser)
        return QString();
    const auto it = FValores.constFind(classificacao.trimmed());
    const TValorExibidoFormula v =
        ValorExibidoFormula(it == FValores.constEnd() ? std::nullopt : std::optional<Currency>(*it), natureza);
    return dc ? v.dc : v.valor;
}

// The base class fills the text first, then coded fields are replaced by readable words. The value
// and D/C cells ignore their own NULL field and read the classification and nature of the same row
// to find the calculated balance. A BDTIPFOR of 0 shows "T" and other types show nothing.
void TfrConsultaFormulasPlanoFormulas::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                       TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString f = coluna.FieldName.toUpper();
    if (f == QLatin1String("BDTIPFOR"))
        texto = campo.AsInteger() == 0 ? QStringLiteral("T") : QString();
    else if (f == QLatin1String("BDGRUPOFOR"))
        texto = TextoNaturezaFormula(int(campo.AsInteger()));
    else if (f == QLatin1String("BDTIPFOR_TERC"))
        texto = TextoTipoFormulaParticipante(campo.FN(QStringLiteral("BDTERCEIRO")).AsBoolean(), int(campo.AsInteger()));
    else if (f == QLatin1String("BDNEGFOR") || f == QLatin1String("BDSUBLFOR") || f == QLatin1String("BDLINSEMVALFOR")
             || f == QLatin1String("BDTERCEIRO"))
        texto = campo.AsBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não");
    else if (f == QLatin1String("BDDLPAECD"))
        texto = TextoIndicadorSaldo(int(campo.AsInteger()));
    else if (f == QLatin1String("BDVALOR") || f == QLatin1String("BDDC"))
        texto = TextoValor(campo.FN(QStringLiteral("BDCLAFOR")).AsString(),
                           int(campo.FN(QStringLiteral("BDGRUPOFOR")).AsInteger()), f == QLatin1String("BDDC"));
    // Lines of type 1 are painted blue in whichever column is drawn. The focused cell is left out
    // and keeps the colour it already had.
    if (campo.FN(QStringLiteral("BDTIPFOR")).AsInteger() == 1 && !focado)
        canvas.FontColor = QColor(Qt::blue);
}

// Returns false without touching the grid when there are no rows or no companies. Otherwise it
// returns true even if the evaluator raised an error, so true means the calculation was attempted,
// not that values exist.
bool TfrConsultaFormulasPlanoFormulas::CalculaValores(bool recarregaSaldos)
{
    if (!FFormulaMGR || FFormulaMGR->IsEmpty() || FFiltro->Empresas.isEmpty())
        return false;
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    status->setPrimaryStatusLabel(QStringLiteral("Calculando saldos..."));
    grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(QStringLiteral("BDVALOR")), true);
    grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(QStringLiteral("BDDC")), true);
    // The parser is created once and owned by the form. Keeping it is what lets a later call with
    // recarregaSaldos false work on balances already loaded.
    if (!FParser)
        FParser = new TParserZorvanta(this, inInconsistencias);
    try {
        FValores = CalculaValoresPlanoFormulas(*FParser, *FFiltro, FPlano, recarregaSaldos);
    } catch (const EZorvanta &e) {
        // Dropping the old values makes the cells go blank after a failure, so figures of an
        // earlier calculation do not pass for current ones.
        FValores.clear();
        DlgErrOk(e.message());
    }
    // The values live outside the dataset, so no data change would make the grid redraw; the
    // repaint has to be requested.
    grGrid->viewport()->update();
    return true;
}

// Opens the company dialog with three parameters in fixed order: the filter, the caption and the
// plan's chart code, or 0 when it has none. The filter goes in by reference, and after OK
// CalculaValores reads companies and period from that same object.
void TfrConsultaFormulasPlanoFormulas::spSaldoEmpresaClick()
{
    TListaObj params;
    params.AddRef(FFiltro);
    params.AddNew<TString_QZM>(QStringLiteral("Seleciona empresa para visualizar o valor da fórmula"));
    const QVariant plano = TPlanoFormulaMGR::GetCampoPlanoFormulas(conexaoConsultaFormulas(this), FPlano,
                                                                   QStringLiteral("BDCODPLAPADRAO"));
    params.AddNew<TInteger_QZM>(plano.isNull() ? 0 : plano.toInt());
    TfrSimples_QZM *tela = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrSelecionaEmpresaValorFormula"), this,
                                                               params);
    if (!tela)
        return;
    // The dialog's callback can run after this form is gone; the guarded pointer then reads null
    // and the callback leaves early.
    QPointer<TfrConsultaFormulasPlanoFormulas> eu(this);
    tela->AddAfterClose([eu](TfrSimples_QZM &t) {
        auto *d = qobject_cast<TfrDadosComplementaresPadrao *>(&t);
        if (!eu || !d || d->ModalResult() != mrOk)
            return;
        eu->spAtualizaValor->setEnabled(true);
        // Only a plan of kind 1 can be validated as a DRE, so for other kinds the button stays
        // disabled even with companies chosen.
        eu->spValidaDRE->setEnabled(eu->FTipoPlano == 1);
        eu->CalculaValores(true);
    });
}

void TfrConsultaFormulasPlanoFormulas::spAtualizaValorClick() { CalculaValores(true); }

// Checks the plan against the chart in the filter. The inconsistency list is shared with the
// parser and cleared first, so that the count tested at the end covers this run and not messages
// left from a calculation.
void TfrConsultaFormulasPlanoFormulas::spValidaDREClick()
{
    if (!FFormulaMGR || FFormulaMGR->IsEmpty())
        return;
    inInconsistencias->Clear();
    if (DlgConfSimNao(QStringLiteral("Deseja realizar a validação do plano de fórmulas?")) != mrYes)
        return;
    if (!FParser)
        FParser = new TParserZorvanta(this, inInconsistencias);
    FParser->ValidaPlanoFormulaDRE(inInconsistencias, FPlano, FFiltro->PlanoContas);
    if (inInconsistencias->Count() > 0)
        inInconsistencias->Execute();
}

// The rows are reloaded before evaluating. Editing a line changes formulas, not balances, so the
// recalculation reuses those already loaded, and it is skipped if no parser has been created yet.
void TfrConsultaFormulasPlanoFormulas::aposFecharEditor()
{
    FFormulaMGR->Reload();
    if (FParser)
        CalculaValores(false);
}

// Hands the editor the plan code and then the line code. The callback does not look at how the
// editor was closed, so the list is reloaded after a cancel as well.
void TfrConsultaFormulasPlanoFormulas::spEditarClick()
{
    if (!FFormulaMGR || FFormulaMGR->IsEmpty())
        return;
    TListaObj params;
    params.AddNew<TInteger_QZM>(FPlano);
    params.AddNew<TInteger_QZM>(FFormulaMGR->GetCODFOR());
    TfrSimples_QZM *tela = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCadFormulasPlanoFormulas"), this, params);
    if (!tela)
        return;
    QPointer<TfrConsultaFormulasPlanoFormulas> eu(this);
    tela->AddAfterClose([eu](TfrSimples_QZM &) {
        if (eu)
            eu->aposFecharEditor();
    });
}

// Needs a current line, because the new one is proposed from its classification, nature and type.
// The result comes back as a plain QObject and is cast before the close callback can be attached.
void TfrConsultaFormulasPlanoFormulas::spNovoClick()
{
    if (!FFormulaMGR || FFormulaMGR->IsEmpty())
        return;
    const TFormula atual = FFormulaMGR->FormulaAtual();
    QObject *tela = TFormulaMGR::AdicionaNovaConta(this, FPlano, atual.CLAFOR, atual.GRUPOFOR, atual.TIPFOR);
    if (auto *t = qobject_cast<TfrSimples_QZM *>(tela)) {
        QPointer<TfrConsultaFormulasPlanoFormulas> eu(this);
        t->AddAfterClose([eu](TfrSimples_QZM &) {
            if (eu)
                eu->aposFecharEditor();
        });
    }
}

// F4 calls this directly, bypassing the button, hence the test of its enabled state here.
void TfrConsultaFormulasPlanoFormulas::spTrocaGrupoContaClick()
{
    if (!FFormulaMGR || FFormulaMGR->IsEmpty() || !spTrocaGrupoConta->isEnabled())
        return;
    // The change screen takes the new classification over the current row
    // and moves it through this manager, which then stands on the moved line.
    QObject *tela = FFormulaMGR->GetTrocaClassificacao();
    if (auto *t = qobject_cast<TfrSimples_QZM *>(tela)) {
        QPointer<TfrConsultaFormulasPlanoFormulas> eu(this);
        t->AddAfterClose([eu](TfrSimples_QZM &) {
            if (eu)
                eu->atualizaMemo();
        });
    }
}

void TfrConsultaFormulasPlanoFormulas::spConsultaDiferencaClick()
{
    if (!FFormulaMGR || FFormulaMGR->IsEmpty())
        return;
    // The plan kind selects the report screen. A kind with no report gives an empty name, and the
    // click then does nothing.
    const QString tela =
        TEdit_Codigo_Search_ZorvantA::GetChamaRelatorio(GetTipoFormulaParaTipoCodigoZorvanta(FTipoPlano));
    if (tela.isEmpty())
        return;
    // The report reads its plan from the plan edit the query was opened
    // from; a query given its plan directly hands the code itself.
    TListaObj params;
    auto *edit = qobject_cast<TEdit_Codigo_Search_QZM *>(parent());
    if (edit && edit->EditMaster())
        params.AddRef(edit->EditMaster());
    else
        params.AddNew<TInteger_QZM>(FPlano);
    TPackagesUtil::CarregaFormParamsObj(tela, this, params);
}

// F4 counts as handled even when the click had nothing to do, so it does not reach the base class.
// Other keys do.
void TfrConsultaFormulasPlanoFormulas::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4) {
        spTrocaGrupoContaClick();
        TeclaTratada();
        return;
    }
    TfrConsulta_Padrao_QZM::FormKeyDown(event);
}

void uConsultaFormulasPlanoFormulas_Initialization()
{
    RegisterClass<TfrConsultaFormulasPlanoFormulas>(QStringLiteral("TfrConsultaFormulasPlanoFormulas"));
}

void uConsultaFormulasPlanoFormulas_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaFormulasPlanoFormulas")); }

} // namespace zorv
