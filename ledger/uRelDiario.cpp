/*
 * Shows the journal ("Relatório Diário") screen, checks the user's choices, has the entries
 * gathered and lays them out, optionally as numbered books split into volumes. A run starts in
 * spPreviaImpressaoClick, which freezes the book number and page limit, wraps the manager's rows
 * in FonteDiarioTela and then hands over to the base class. GetDefinicaoRelatorio supplies the
 * template and routes volume events to ouveVolume, which writes the opening and closing terms and
 * collects the volumes in m_volumes. After output other than to the screen,
 * setAfterExportPrint_Preview registers those volumes. UserFunction and frxUserDataSetGetValue
 * answer the template's calls from the current row and the stored terms.
 */
#include "ledger/uRelDiario.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/RelatorioDiario.h"
#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TComplementoOnline.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TSubstituiAsterisco.h"
#include "platform/db/TSQLMGR.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace zorv {

// The manager's journal as the report reads it, keeping the row being laid
// out for the report functions that speak of "the row's" company and key.
class FonteDiarioTela : public ReportDataSource {
public:
    // Holds a reference, not a copy: the wrapped source has to outlive this object, which is why
    // FormClose drops the wrapper before it deletes the manager.
    explicit FonteDiarioTela(ReportDataSource &fonte) : m_fonte(fonte) {}
    std::vector<ReportField> fields() const override { return m_fonte.fields(); }
    void rewind() override
    {
        // Both flags go back before the source does, so a second pass neither reads a row of the
        // first one nor believes the journal already ended.
        m_atual = nullptr;
        m_terminou = false;
        m_fonte.rewind();
    }
    bool next(std::vector<QVariant> &row) override
    {
        // The flag rises on the read that finds nothing, not on the read that returns the last
        // row, so Terminou() is still false while the last row has merely been fetched.
        const bool tem = m_fonte.next(row);
        m_atual = tem ? &row : nullptr;
        m_terminou = !tem;
        return tem;
    }
    // Looks a field of the current row up by its name. Before the first row, after the last one,
    // for an unknown field or for a row shorter than expected it returns an invalid QVariant,
    // which callers turn into 0, an empty string or an invalid date.
    QVariant valor(const char *campo) const
    {
        const int i = FonteDiario::Campo(campo);
        return m_atual && i >= 0 && std::size_t(i) < m_atual->size() ? (*m_atual)[std::size_t(i)] : QVariant();
    }

    // Every row was read: what closes now closes the journal.
    bool Terminou() const { return m_terminou; }

private:
    ReportDataSource &m_fonte;
    // Points into the vector the caller gave to next(), so valor() follows whatever that vector
    // holds now and must not be used once the caller has let it go.
    const std::vector<QVariant> *m_atual = nullptr;
    bool m_terminou = false;
};

namespace {

QCheckBox *caixaDiario(QWidget *pai, const char *nome, const QString &texto)
{
    auto *c = new QCheckBox(texto, pai);
    // As wide as its text: a click anywhere on it lands on the box or its text.
    c->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// Reads a number typed with thousands separators: "1.234" and "1,234" both give 1234. Empty text
// or text that is no number gives 0, and as a comma is dropped rather than read as a decimal mark,
// "12,5" gives 125.
int inteiroDiario(const QString &texto)
{
    QString t = texto;
    t.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return t.trimmed().toInt();
}

} // namespace

// The panels are built here rather than in FormCreate because FormCreate already hands ckCC to the
// base class, so the box must exist by then. Each widget gets a Qt parent, which frees it.
TfrRelDiario::TfrRelDiario(QWidget *parent) : TfrRelatorio_Padrao_Empresa_Zorvanta(parent)
{
    setObjectName(QStringLiteral("frRelDiario"));
    setWindowTitle(QStringLiteral("Relatório Diário"));
    gbData->setTitle(QStringLiteral(" Datas "));
    montaPainelOpcoes();
    montaPainelTermos();
}

// Defaulted in this file because FonteDiarioTela is defined only here, and m_fonte needs the full
// type to destroy it.
TfrRelDiario::~TfrRelDiario() = default;

void TfrRelDiario::montaPainelOpcoes()
{
    auto *painel = new QWidget(pnRelatorio_Padrao);
    auto *g = new QGridLayout(painel);
    rgModelo = new TRadioGroup_Padrao_QZM(QStringLiteral(" Modelo "),
                                          {QStringLiteral("Simplificado"), QStringLiteral("Detalhado"),
                                           QStringLiteral("Normal")},
                                          painel);
    rgModelo->setObjectName(QStringLiteral("rgModelo"));
    // Index 0 is "Simplificado", 1 "Detalhado" and 2 "Normal". The same index goes to both the
    // query and the template, so a change in the order of the captions changes what is printed.
    rgModelo->SetItemIndex(0);
    g->addWidget(rgModelo, 0, 0);

    auto *gbTotais = new QGroupBox(QStringLiteral(" Totais "), painel);
    gbTotais->setObjectName(QStringLiteral("gbTotais"));
    auto *lt = new QVBoxLayout(gbTotais);
    ckTotDia = caixaDiario(gbTotais, "ckTotDia", QStringLiteral("Total dia"));
    ckTotMes = caixaDiario(gbTotais, "ckTotMes", QStringLiteral("Total mês"));
    ckTotAno = caixaDiario(gbTotais, "ckTotAno", QStringLiteral("Total ano"));
    for (QCheckBox *c : {ckTotDia, ckTotMes, ckTotAno})
        lt->addWidget(c);
    g->addWidget(gbTotais, 0, 1);

    auto *gbOpcoes = new QGroupBox(QStringLiteral(" Opções de impressão "), painel);
    gbOpcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *lo = new QGridLayout(gbOpcoes);
    ckLote = caixaDiario(gbOpcoes, "ckLote", QStringLiteral("Lote"));
    ckChave = caixaDiario(gbOpcoes, "ckChave", QStringLiteral("Chave"));
    ckNroDoc = caixaDiario(gbOpcoes, "ckNroDoc", QStringLiteral("Nº documento"));
    ckFilial = caixaDiario(gbOpcoes, "ckFilial", QStringLiteral("Detalhar por filial"));
    ckCC = caixaDiario(gbOpcoes, "ckCC", QStringLiteral("Detalhar por centro de custo"));
    ckDestacarFiliais = caixaDiario(gbOpcoes, "ckDestacarFiliais", QStringLiteral("Destacar filiais"));
    ckDetalharParticipante = caixaDiario(gbOpcoes, "ckDetalharParticipante", QStringLiteral("Detalhar por participante"));
    ckTracosData = caixaDiario(gbOpcoes, "ckTracosData", QStringLiteral("Imprimir traços separando datas"));
    ckContabilizacaoTitulo =
        caixaDiario(gbOpcoes, "ckContabilizacaoTitulo", QStringLiteral("Imprimir tipo de contabilização"));
    ckTransacao = caixaDiario(gbOpcoes, "ckTransacao", QStringLiteral("Transação"));
    ckLinhaTransporte = caixaDiario(gbOpcoes, "ckLinhaTransporte", QStringLiteral("Linha de transporte de totais"));
    // Fills two columns row by row: the box at i = 5 lands in row 2, column 1, and the eleventh,
    // at i = 10, stands alone in row 5. The order of the list is the order on the screen.
    int i = 0;
    for (QCheckBox *c : {ckLote, ckChave, ckNroDoc, ckTransacao, ckFilial, ckCC, ckDestacarFiliais,
                         ckDetalharParticipante, ckTracosData, ckContabilizacaoTitulo, ckLinhaTransporte}) {
        lo->addWidget(c, i / 2, i % 2);
        ++i;
    }
    // Stays off until edCODEMPAfterSearch finds that the chosen company has branches.
    ckDestacarFiliais->setEnabled(false);
    g->addWidget(gbOpcoes, 1, 0, 1, 2);

    rgImpContaCC = new TRadioGroup_Padrao_QZM(QStringLiteral("Imprimir conta centro de custo"),
                                              {QStringLiteral("Curta"), QStringLiteral("Longa")}, painel);
    rgImpContaCC->setObjectName(QStringLiteral("rgImpContaCC"));
    rgImpContaCC->SetItemIndex(0);
    // Matches ckCC, which starts unticked; ckCCClick keeps the two in step from then on.
    rgImpContaCC->setEnabled(false);
    g->addWidget(rgImpContaCC, 2, 0);

    auto *gbAgrupa = new QGroupBox(QStringLiteral(" Agrupar lançamentos "), painel);
    gbAgrupa->setObjectName(QStringLiteral("gbAgrupaTipoLancamento"));
    auto *la = new QVBoxLayout(gbAgrupa);
    clAgrupaTipoLancamento = new QListWidget(gbAgrupa);
    clAgrupaTipoLancamento->setObjectName(QStringLiteral("clAgrupaTipoLancamento"));
    la->addWidget(clAgrupaTipoLancamento);
    g->addWidget(gbAgrupa, 2, 1, 2, 1);
    LayoutRelatorio()->addWidget(painel);

    // The toggled signal also fires when code changes a box, unlike clicked, so the rules between
    // the options hold for changes made by the program too.
    connect(ckCC, &QCheckBox::toggled, this, [this] { ckCCClick(); });
    connect(ckChave, &QCheckBox::toggled, this, [this] { ckChaveClick(); });
    connect(ckTransacao, &QCheckBox::toggled, this, [this] { ckTransacaoClick(); });
}

void TfrRelDiario::montaPainelTermos()
{
    auto *painel = new QWidget(pnRelatorio_Padrao);
    auto *h = new QHBoxLayout(painel);
    auto *gbTermos = new QGroupBox(QStringLiteral(" Termos "), painel);
    gbTermos->setObjectName(QStringLiteral("gbTermos"));
    auto *lt = new QHBoxLayout(gbTermos);
    lt->addWidget(new QLabel(QStringLiteral("Nº livro diário:"), gbTermos));
    // The starting "0" means no book: the report then has no volumes or terms and nothing is
    // registered. The field has no validator, so text that is no number counts as 0 as well.
    edNumLivDia = new QLineEdit(QStringLiteral("0"), gbTermos);
    edNumLivDia->setObjectName(QStringLiteral("edNumLivDia"));
    edNumLivDia->setMaxLength(5);   // four digits, with a thousands point
    lt->addWidget(edNumLivDia);
    h->addWidget(gbTermos);
    auto *gbQuebra = new QGroupBox(QStringLiteral(" Quebra de relatório "), painel);
    gbQuebra->setObjectName(QStringLiteral("gbQuebra"));
    auto *lq = new QHBoxLayout(gbQuebra);
    lq->addWidget(new QLabel(QStringLiteral("Quebrar com:"), gbQuebra));
    edQuebraPagina = new QLineEdit(QStringLiteral("500"), gbQuebra);
    edQuebraPagina->setObjectName(QStringLiteral("edQuebraPagina"));
    // Limits typing to 0 to 9999, yet the field can still be empty or 0; OpcoesModelo and
    // ouveVolume therefore raise the value to at least 1 page.
    edQuebraPagina->setValidator(new QIntValidator(0, 9999, edQuebraPagina));
    lq->addWidget(edQuebraPagina);
    lq->addWidget(new QLabel(QStringLiteral("páginas"), gbQuebra));
    h->addWidget(gbQuebra);
    lbTempo = new QLabel(painel);
    lbTempo->setObjectName(QStringLiteral("lbTempo"));
    h->addWidget(lbTempo, 1);
    LayoutRelatorio()->addWidget(painel);
}

void TfrRelDiario::FormCreate()
{
    pnRelatorio_Padrao->setToolTip(QString());
    SetCheckBoxCC(ckCC);
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormCreate();
    setDefaultField(QStringLiteral("Empresa"));
    // Lives from here to FormClose, which deletes it and clears the pointer; code that runs after
    // the base class's preview has to test it first.
    FLancamentoDAO = new TLancamentoMGR(this, QString(), QString());
    FLancamentoDAO->setObjectName(QStringLiteral("FLancamentoDAO"));
    setReportDll(FDllReportZrv);
    // The names declared here are the ones UserFunction compares in capitals. Renaming a function
    // means changing the declaration, the comparison there and the templates that call it.
    addFunction(QStringLiteral("function Complemento(Value: String): String;"), QStringLiteral("QZM"),
                QStringLiteral("Ajusta complemento com variáveis da contábilidade."));
    addFunction(QStringLiteral("function ComplementoOnLine(Value: String): String;"), QStringLiteral("QZM"),
                QStringLiteral("Retorna complemento dos lançamentos online do RH."));
    addFunction(QStringLiteral("function GetComplementoHistorico(prHistorico, prComplemento, prComplementoBlob : String) "
                               ": String"),
                QStringLiteral("Zorvanta"), QStringLiteral("Retorna o complemento com histórico contábil"));
}

void TfrRelDiario::FormClose()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormClose();
    // The wrapper refers to a source obtained from the manager, so it goes first; in the other
    // order it would be left with a dangling reference.
    m_fonte.reset();
    delete FLancamentoDAO;
    FLancamentoDAO = nullptr;
}

// --- option rules ---------------------------------------------------------------------------------------------

void TfrRelDiario::ckCCClick()
{
    rgImpContaCC->setEnabled(ckCC->isChecked());
}

// Key and transaction exclude each other: ticking one clears and disables the other, and unticking
// it gives the other back. ckTransacaoClick is the mirror of this rule, and both must change
// together. Clearing a ticked box fires its own handler, which only enables the box just ticked,
// so the calls do not go round in a loop.
void TfrRelDiario::ckChaveClick()
{
    if (ckChave->isChecked()) {
        ckTransacao->setChecked(false);
        ckTransacao->setEnabled(false);
    } else {
        ckTransacao->setEnabled(true);
    }
}

void TfrRelDiario::ckTransacaoClick()
{
    if (ckTransacao->isChecked()) {
        ckChave->setChecked(false);
        ckChave->setEnabled(false);
    } else {
        ckChave->setEnabled(true);
    }
}

// Rebuilds the list of entry type groups for the company in the field. The list is emptied first,
// so ticks the user had made are lost whenever the company field is left or the branches button is
// used.
void TfrRelDiario::carregaGruposTipo()
{
    clAgrupaTipoLancamento->clear();
    for (const auto &t : TLancamentoMGR::setGrupoTipoLancamento(ConexaoDoDono(this), edCODEMP->text().trimmed())) {
        auto *it = new QListWidgetItem(t.descricao, clAgrupaTipoLancamento);
        // The code travels with the item under UserRole; GrupoTipoLancamento reads it back from
        // there, so the caption can change freely.
        it->setData(Qt::UserRole, t.codigo);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    clAgrupaTipoLancamento->update();
}

// Collects the codes of the ticked items and lets TLancamentoMGR turn them into the filter text
// for the query. With nothing ticked it passes an empty list.
QString TfrRelDiario::GrupoTipoLancamento() const
{
    QList<int> marcados;
    for (int i = 0; i < clAgrupaTipoLancamento->count(); ++i)
        if (clAgrupaTipoLancamento->item(i)->checkState() == Qt::Checked)
            marcados << clAgrupaTipoLancamento->item(i)->data(Qt::UserRole).toInt();
    return TLancamentoMGR::getGrupoTipoLancamento(marcados);
}

// Puts the next book number for this company and kind of bookkeeping into the field, over anything
// typed there. Without a company, or when no positive number comes back, the field keeps its
// content.
void TfrRelDiario::ofereceNumeroLivro()
{
    const int empresa = edCODEMP->ValorInteger();
    if (empresa <= 0)
        return;
    // The radio group counts from 0 and the book types from 1, hence the + 1, which recurs
    // wherever the type is passed on.
    const int proximo = TControleLivroDiario::ProximoLivro(ConexaoDoDono(this), empresa,
                                                           TControleLivroDiario::Tipo(rgContabilizacao->ItemIndex() + 1));
    if (proximo > 0)
        edNumLivDia->setText(QString::number(proximo));
}

// The base class handles the company first; only then are the branches, the type groups and the
// book number refreshed, since all of them depend on that company.
void TfrRelDiario::edCODEMPExit()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::edCODEMPExit();
    if (SelecionaFiliais)
        SelecionaFiliais->getLista(false);
    carregaGruposTipo();
    ofereceNumeroLivro();
}

void TfrRelDiario::spFiliaisClick()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::spFiliaisClick();
    carregaGruposTipo();
}

void TfrRelDiario::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::edCODEMPAfterSearch(sender, campos);
    const bool filiais = SelecionaFiliais && SelecionaFiliais->getPossuiFiliais();
    ckDestacarFiliais->setEnabled(filiais);
    // Disabling alone is not enough: OpcoesModelo reads the tick whether or not the box is
    // enabled, so a tick left from a company with branches would still reach the template.
    if (!filiais)
        ckDestacarFiliais->setChecked(false);
}

int TfrRelDiario::NumeroLivro() const { return inteiroDiario(edNumLivDia->text()); }
int TfrRelDiario::QuebraPagina() const { return inteiroDiario(edQuebraPagina->text()); }

// Copies the screen's choices into the plain structure ModeloDiario builds the template from, so
// the template never touches the widgets.
OpcoesModeloDiario TfrRelDiario::OpcoesModelo() const
{
    OpcoesModeloDiario o;
    o.modelo = rgModelo->ItemIndex();
    o.totalDia = ckTotDia->isChecked();
    o.totalMes = ckTotMes->isChecked();
    o.totalAno = ckTotAno->isChecked();
    o.lote = ckLote->isChecked();
    o.chave = ckChave->isChecked();
    o.documento = ckNroDoc->isChecked();
    o.transacao = ckTransacao->isChecked();
    o.detalharFilial = ckFilial->isChecked();
    o.destacarFiliais = ckDestacarFiliais->isChecked();
    o.centroCusto = ckCC->isChecked();
    o.participante = ckDetalharParticipante->isChecked();
    o.tracosData = ckTracosData->isChecked();
    o.transporte = ckLinhaTransporte->isChecked();
    // Zero pages per volume means an undivided report, used when there is no book number. With a
    // number, a page limit of 0 becomes 1: book 12 with limit 500 gives 500, book 12 with limit 0
    // gives 1, book 0 gives 0 whatever the limit.
    o.paginasVolume = NumeroLivro() > 0 ? std::max(1, QuebraPagina()) : 0;
    return o;
}

// The journal counts as consolidated only when the company has more than one branch, all are
// ticked, they are not detailed separately and the branches button is enabled. With 3 branches, 3
// ticked gives true and 2 ticked gives false; a single branch never does.
bool TfrRelDiario::consolidado() const
{
    return SelecionaFiliais && SelecionaFiliais->getFiliais()->Count() > 1 &&
           SelecionaFiliais->getCountChecked() == SelecionaFiliais->getFiliais()->Count() && !ckFilial->isChecked() &&
           spFiliais->isEnabled();
}

// Builds the title as report expressions in square brackets, not as finished text: the language
// items and the date format are resolved when the report evaluates them. Only the book number and
// the two typed dates are put in here.
QString TfrRelDiario::getTituloRelatorio()
{
    auto item = [](const char *chave) { return QStringLiteral("[CampoIdiomaItens(<%1>)] ").arg(QString::fromLatin1(chave)); };
    const QString titulo = consolidado() ? item("C_TITULO_DIARIO_CONSOLIDADO") : item("C_TITULO_DIARIO");
    // The returned text serves only as a test of whether the kind of bookkeeping is to be shown;
    // when it is not empty, a language item replaces it, fiscal for index 0 and corporate for the
    // others.
    QString livro = getTituloContabilizacao(rgContabilizacao->ItemIndex(), ckContabilizacaoTitulo->isChecked());
    if (!livro.isEmpty())
        livro = rgContabilizacao->ItemIndex() == 0 ? item("C_CONTABILIZACAO_FISCAL") : item("C_CONTABILIZACAO_SOCIETARIA");
    // Makes a quoted literal for the report's expression language, doubling inner quotes so that
    // they cannot end it early: a'b becomes 'a''b'. The text is taken by value because replace
    // changes it in place.
    auto aspas = [](QString t) { return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    return titulo + livro + QStringLiteral("[CampoIdiomaItens(<C_NUMERO>)] ") + QString::number(NumeroLivro()) +
           QStringLiteral(" ") + QStringLiteral(" [CampoIdiomaItens(<C_FROM>)] ") +
           QStringLiteral("[FormatDateTime(CampoIdiomaItens(<C_FORMATO_DATA>), StrToDate(") + aspas(edDatIni->text()) +
           QStringLiteral("))] ") + QStringLiteral("[CampoIdiomaItens(<C_TO>)] ") +
           QStringLiteral("[FormatDateTime(CampoIdiomaItens(<C_FORMATO_DATA>), StrToDate(") + aspas(edDatFin->text()) +
           QStringLiteral("))]");
}

// --- the run --------------------------------------------------------------------------------------------------

void TfrRelDiario::pLigaCronometro() { m_cronometro.start(); }

// Validates, runs the query, prepares everything the layout will ask for and only then calls the
// base class. Each failed check shows its message and returns before any state of the previous run
// is replaced, apart from the stopwatch and the two numbers read just below.
void TfrRelDiario::spPreviaImpressaoClick(QObject *sender)
{
    pLigaCronometro();
    // Kept for the whole run: the volume handler works with these values, so typing in the fields
    // during the preview does not renumber the books.
    FNumeroLivro = NumeroLivro();
    FQuebrasPagina = QuebraPagina();
    const QDate inicial = edDatIni->GetData();
    const QDate final_ = edDatFin->GetData();
    if (!inicial.isValid()) {
        MessageDlgQZM(QStringLiteral("Não há dados a serem impressos."), mtInformation, mbOK);
        edDatIni->setFocus();
        return;
    }
    if (!final_.isValid()) {
        MessageDlgQZM(QStringLiteral("Não há dados a serem impressos."), mtInformation, mbOK);
        edDatFin->setFocus();
        return;
    }
    // Equal dates pass, giving a journal of a single day.
    if (final_ < inicial) {
        MessageDlgQZM(QStringLiteral("A data final deve ser posterior ou igual à data inicial."), mtWarning, mbOK);
        MessageDlgQZM(QStringLiteral("Não há dados a serem impressos."), mtInformation, mbOK);
        edDatFin->setFocus();
        return;
    }
    // Detailing by cost centre with none ticked stops the run and goes back to the selection list;
    // the branch check below follows the same pattern.
    if (ckCC->isChecked() && SelecionaCentroCustos && SelecionaCentroCustos->GetCheckedCount() == 0) {
        MessageDlgQZM(QStringLiteral("Verifique se existem centros de custos selecionados."), mtInformation, mbOK);
        SelecionaCentroCustos->getLista(QString(), true);
        return;
    }
    if (ckFilial->isChecked() && SelecionaFiliais && SelecionaFiliais->getCountChecked() == 0) {
        MessageDlgQZM(QStringLiteral("Verifique se há filiais selecionadas."), mtInformation, mbOK);
        SelecionaFiliais->getLista(true);
        return;
    }
    const int empresa = edCODEMP->ValorInteger();
    {
        // The archive's own sentence, through this screen's dialogs.
        QString arquivado;
        // Returns true when the period falls under an accounting archive and fills in the sentence
        // to show; the run then ends before the query.
        if (TArquivamentoContabil::TemArquivamentoContabil(ConexaoDoDono(this), QString::number(empresa), inicial,
                                                           final_, false, &arquivado)) {
            MessageDlgQZM(arquivado, mtInformation, mbOK);
            return;
        }
    }
    // A definitive print of a period already in a book, or under a number
    // already used, is refused before anything is laid out.
    const bool previa = sender == spPreviaImpressao;
    const int tipoLivro = TControleLivroDiario::Tipo(rgContabilizacao->ItemIndex() + 1);
    if (FNumeroLivro > 0 && !previa) {
        const QString motivo =
            TControleLivroDiario::MotivoRecusa(ConexaoDoDono(this), empresa, tipoLivro, FNumeroLivro, inicial, final_);
        if (!motivo.isEmpty()) {
            MessageDlgQZM(motivo, mtInformation, mbOK);
            return;
        }
    }

    // Declared outside the block so that the result survives it, while the status window and wait
    // cursor end with the block, before the "no data" message can appear.
    bool temLinhas = false;
    {
        auto status = TfrStatusProcesso::createStatusProcess(this, 0);
        status->setCaption(QStringLiteral("Relatório diário, Aguarde..."));
        status->setPrimaryStatusLabel(QStringLiteral("Período de ") + edDatIni->text() + QStringLiteral(" até ") +
                                      edDatFin->text());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the screen on every way out of the block, an exception included. It is declared
        // after status and so destroyed before it, which keeps the pointer valid in the
        // destructor.
        struct Restaura {
            TfrStatusProcesso *s;
            ~Restaura()
            {
                s->Finalize();
                QApplication::restoreOverrideCursor();
            }
        } restaura{status.get()};
        QString centros;
        if (ckCC->isChecked() && SelecionaCentroCustos) {
            // The comparison is between strings, not numbers: a list such as "12,15" sorts after
            // "0" and is replaced by the subquery on the temporary table, while an empty list or
            // "0" is passed on unchanged.
            const QString lista = SelecionaCentroCustos->GetCheckedItens();
            centros = lista > QStringLiteral("0") ? QStringLiteral("SELECT BDCODTPCC FROM TMP_EMPRESAS_TPCC_SELECT") : lista;
        }
        // With no branch ticked the query receives an empty string instead of a list.
        const QString filiais =
            SelecionaFiliais && SelecionaFiliais->getCountChecked() > 0 ? SelecionaFiliais->getCheckedItens() : QString();
        temLinhas = FLancamentoDAO->GetRelatorioDiario(empresa, inicial, final_, filiais, centros,
                                                       ckFilial->isChecked() ? 1 : 0, rgModelo->ItemIndex(),
                                                       ckDetalharParticipante->isChecked() ? 1 : 0,
                                                       rgContabilizacao->ItemIndex() + 1, ckFilial->isChecked(), true,
                                                       GrupoTipoLancamento());
        // The short or long cost centre account is a setting of the source, not a parameter of the
        // query, so it is set once the query has run and before any row is laid out.
        if (auto *f = dynamic_cast<FonteDiario *>(FLancamentoDAO->FonteRelatorioDiario()))
            f->SetContaCentroLonga(rgImpContaCC->ItemIndex() == 1);
    }
    if (!temLinhas) {
        MessageDlgQZM(QStringLiteral("Não há dados a serem impressos."), mtInformation, mbOK);
        return;
    }
    // Wrapped anew for each run, after the query, so that it refers to the source of this run. The
    // base class gets a plain pointer to it through frxFonteDados while m_fonte keeps the
    // ownership.
    m_fonte = std::make_unique<FonteDiarioTela>(*FLancamentoDAO->FonteRelatorioDiario());
    frxFonteDados = m_fonte.get();
    frxDBDados = nullptr;
    // Volumes are appended during the layout; without this, those of an earlier run would be
    // registered together with the new ones.
    m_volumes.clear();
    m_livroDaSaida = FNumeroLivro;
    int socio = 0, contador = 0;
    // Signatories are looked up for the final date of the period. This has to precede the base
    // call, because ouveVolume writes the terms with m_dadosTermo while the report is being laid
    // out.
    signatariosLivro(ConexaoDoDono(this), empresa, final_, socio, contador);
    m_dadosTermo = dadosTermoLivro(ConexaoDoDono(this), empresa, socio, contador);
    TfrRelatorio_Padrao_Empresa_Zorvanta::spPreviaImpressaoClick(sender);
    // Tested again because FormClose may have deleted the manager and cleared the pointer during
    // the base call. The source can be closed only now that the report has finished reading it.
    if (FLancamentoDAO)
        if (auto *f = dynamic_cast<FonteDiario *>(FLancamentoDAO->FonteRelatorioDiario()))
            f->Fecha();
    // Milliseconds become seconds with two decimals: 1530 shows as "1.53 s". The count starts at
    // the click, so time spent in dialogs is included.
    lbTempo->setText(QStringLiteral("Tempo do Diário: ") +
                     QString::number(double(m_cronometro.elapsed()) / 1000.0, 'f', 2) + QStringLiteral(" s"));
}

QString TfrRelDiario::GetNomeArquivoPDF()
{
    // A file name carries no slash: the dates go with dashes.
    QString nome = windowTitle() + QStringLiteral(" de ") + edDatIni->text() + QStringLiteral(" até ") + edDatFin->text();
    return nome.replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Sets the engine up just before giving it the template: the run date comes from the application's
// own notion of today, with the machine's time, and the volume handler must be in place before the
// first volume opens.
ReportDefinition TfrRelDiario::GetDefinicaoRelatorio()
{
    FReport->Engine().setRunDateTime(QDateTime(TEdit_Date_Padrao_QZM::Hoje(), QTime::currentTime()));
    FReport->Engine().setVolumeHandler([this](const ReportVolume &v) { ouveVolume(v); });
    return ModeloDiario(OpcoesModelo());
}

// Called at the opening and at the closing of each volume. Opening only prepares the opening term;
// closing records the volume for registration and prepares the closing term. Without a book number
// it does nothing.
void TfrRelDiario::ouveVolume(const ReportVolume &v)
{
    if (m_livroDaSaida <= 0)
        return;
    // Volumes count from 1 and take consecutive book numbers: starting at book 12, the third
    // volume is book 14.
    const int numero = m_livroDaSaida + v.number - 1;
    const int quebra = std::max(1, FQuebrasPagina);
    OpcoesTermoLivro o;
    o.livro = QStringLiteral("Diário");
    o.numero = numero;
    o.encerramentoExercicio = QDate();
    const int iData = FonteDiario::Campo("prdata");
    if (!v.closing) {
        // The opening term speaks of the book as bound: its pages, and the
        // period the print covers.
        o.abertura = true;
        // The closing page is not known yet, so the opening term takes the page limit plus 2: a
        // limit of 500 announces pages 1 to 502.
        o.primeira = 1;
        o.ultima = quebra + 2;
        o.inicio = edDatIni->GetData();
        o.fim = edDatFin->GetData();
        m_termoAbertura = textoTermoLivro(m_dadosTermo, o);
        return;
    }
    // Pages restart at 1 in each book, whatever their place in the whole report: a volume on
    // report pages 503 to 1004 is recorded as 1 to 502.
    TControleLivroDiario::Volume vol;
    vol.livro = numero;
    vol.paginaInicial = 1;
    vol.paginaFinal = v.lastPage - v.firstPage + 1;
    // The first volume starts at the period's first day and the one that closes the journal ends
    // at its last, even if no entry falls on those days; inner limits come from the rows. For a
    // period from January 1 to December 31 whose first volume ends with a row of June 14, that
    // volume covers January 1 to June 14, and the last one runs from the date of its first row to
    // December 31.
    vol.inicio = v.number == 1 || v.firstRow.empty() ? edDatIni->GetData() : v.firstRow[std::size_t(iData)].toDate();
    vol.fim = v.lastRow.empty() || (m_fonte && m_fonte->Terminou()) ? edDatFin->GetData()
                                                                     : v.lastRow[std::size_t(iData)].toDate();
    m_volumes.append(vol);
    o.abertura = false;
    o.primeira = vol.paginaInicial;
    o.ultima = vol.paginaFinal;
    o.inicio = vol.inicio;
    o.fim = vol.fim;
    m_termoEncerramento = textoTermoLivro(m_dadosTermo, o);
}

// Registers the books only when the output left the screen: a look at the preview, a report
// without a book number or one without volumes uses up no number.
void TfrRelDiario::setAfterExportPrint_Preview()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::setAfterExportPrint_Preview();
    if (GetPrintType() == ptVideo || m_livroDaSaida <= 0 || m_volumes.isEmpty())
        return;
    try {
        TControleLivroDiario::RegistraVolumes(ConexaoDoDono(this), edCODEMP->ValorInteger(),
                                              TControleLivroDiario::Tipo(rgContabilizacao->ItemIndex() + 1), m_volumes);
    } catch (const ELivroJaRegistrado &e) {
        // A number or period already registered is reported as a warning, and the typed book
        // number stays in the field so the user can see which one was refused.
        MessageDlgQZM(e.message(), mtWarning, mbOK);
        return;
    }
    // The number just used is now taken, so the field moves on to the next one.
    ofereceNumeroLivro();
}

// --- report functions and variables --------------------------------------------------------------------------

QVariant TfrRelDiario::UserFunction(const QString &methodName, const QVariantList &params)
{
    // Names are compared in capitals, so a template may write them in any case. A name not handled
    // here goes on to the base class.
    const QString nome = methodName.toUpper();
    if (nome == QLatin1String("COMPLEMENTO")) {
        const QString valor = params.value(0).toString();
        // Only text with an asterisk has anything to substitute; the rest goes back as it came,
        // which also spares a lookup for each such row. Without a source there is no row to take
        // the company and key from.
        if (!valor.contains(QLatin1Char('*')) || !m_fonte)
            return valor;
        return TSubstituiAsterisco::GetComplementoAsterisco(this, m_fonte->valor("prEmpresa").toInt(), valor,
                                                            m_fonte->valor("prchave").toLongLong());
    }
    if (nome == QLatin1String("COMPLEMENTOONLINE")) {
        if (!m_fonte)
            return params.value(0);
        // Looks the complement up under the row's branch company, PREMPRESAFILIAL, where the
        // asterisk substitution above uses prEmpresa. The key, the date and the company all come
        // from the row being laid out, so the call makes sense only while rows are read.
        return TComplementoOnline::GetChaveOnLineComplemento(
            this, m_fonte->valor("PREMPRESAFILIAL").toInt(), GetChaveOnLineDesagupar(params.value(0).toString()),
            m_fonte->valor("prchave").toLongLong(), m_fonte->valor("prdata").toDate());
    }
    if (nome == QLatin1String("GETCOMPLEMENTOHISTORICO"))
        return TContasPlanosMGR::getHistoricoComplemento(params.value(0).toString(), params.value(1).toString(),
                                                         params.value(2).toString());
    return TfrRelatorio_Padrao_Empresa_Zorvanta::UserFunction(methodName, params);
}

// Supplies the template's named values. The socio's document and the accountant's CRC get their
// label only when there is a number, so an empty one prints nothing instead of a bare "CPF/CNPJ: "
// or "CRC: ".
void TfrRelDiario::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    // The base class answers first, and a name matched below then overrides its value; other names
    // keep what the base class set.
    TfrRelatorio_Padrao_Empresa_Zorvanta::frxUserDataSetGetValue(name, value);
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("EMPRESA"))
        value = edCODEMP->ValorInteger();
    else if (n == QStringLiteral("TÍTULO DO RELATÓRIO"))
        value = pnNOMEMP->text();
    else if (n == QLatin1String("TERMOABERTURA"))
        value = m_termoAbertura;
    else if (n == QLatin1String("TERMOENCERRAMENTO"))
        value = m_termoEncerramento;
    else if (n == QLatin1String("TERMOLOCAL"))
        value = localDataTermo(m_dadosTermo, TEdit_Date_Padrao_QZM::Hoje());
    else if (n == QLatin1String("TERMOSOCIO"))
        value = m_dadosTermo.socio;
    else if (n == QLatin1String("TERMOSOCIODOCUMENTO"))
        value = m_dadosTermo.socioDocumento.isEmpty() ? QString() : QStringLiteral("CPF/CNPJ: ") + m_dadosTermo.socioDocumento;
    else if (n == QLatin1String("TERMOCONTADOR"))
        value = m_dadosTermo.contador;
    else if (n == QLatin1String("TERMOCONTADORCRC"))
        value = m_dadosTermo.contadorCRC.isEmpty() ? QString() : QStringLiteral("CRC: ") + m_dadosTermo.contadorCRC;
}

// Registers the screen under its class name so that it can be created from that text; the
// finalization has to use the same string to remove it.
void uRelDiario_Initialization() { RegisterClass<TfrRelDiario>(QStringLiteral("TfrRelDiario")); }

void uRelDiario_Finalization() { UnRegisterClass(QStringLiteral("TfrRelDiario")); }

} // namespace zorv
