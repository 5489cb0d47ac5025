/*
 * Replaces one value by another (date, account, history code or batch) in many accounting entries,
 * working on the query screen that opened it. The tabs collect old and new values, Dados gathers
 * them into one request, and pMontaUpdate checks, previews, confirms and runs it before refreshing
 * the query. The query is reached through m_dono and cast anew at each use, so callers must cope
 * with a null result. FormShow disables that owner and FormClose enables it again; the two have to
 * stay paired.
 */
#include "entry_maintenance/uSubistituirLancamentos.h"

#include "entry_maintenance/uConsultaLancamento.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

constexpr const char *kClasseSubstituir = "TfrSubistituirLancamentos";

// A tab of the old value (first row) and the new one (second row).
QGridLayout *gradeAbaSubstituir(QWidget *aba)
{
    auto *g = new QGridLayout(aba);
    g->setContentsMargins(12, 10, 12, 10);
    g->setHorizontalSpacing(8);
    // No edit sits in column 2; it absorbs the spare width so that labels and edits stay together
    // on the left.
    g->setColumnStretch(2, 1);
    return g;
}

QLabel *rotuloSubstituir(const QString &texto, QWidget *buddy, QWidget *pai)
{
    auto *lb = new QLabel(texto, pai);
    lb->setBuddy(buddy);
    return lb;
}

TEdit_Codigo_Search_QZM *editCodigoSubstituir(const QString &nome, QWidget *pai)
{
    // A plain code: nothing is looked up, zero is refused, empty is null.
    auto *ed = new TEdit_Codigo_Search_QZM(pai);
    ed->setObjectName(nome);
    ed->SetDigitos(6);
    ed->SetAceitaRetornoNulo(true);
    ed->setFixedWidth(80);
    return ed;
}

TEdit_Date_Padrao_QZM *editDataSubstituir(const QString &nome, QWidget *pai)
{
    auto *ed = new TEdit_Date_Padrao_QZM(tdData, pai);
    ed->setObjectName(nome);
    // Empty must be acceptable, because FormShow opens both dates with a null QDate.
    ed->SetAceitaVazio(true);
    ed->setFixedWidth(90);
    return ed;
}

} // namespace

TfrSubistituirLancamentos::TfrSubistituirLancamentos(QWidget *owner) : TfrSimples_QZM(nullptr)
{
    // A window of its own: the owner is disabled while this screen is open.
    m_dono = owner;
    // With no Qt parent, nothing else ties this window's lifetime to its owner, so it deletes
    // itself when the owner is destroyed. Passing this as context drops the connection if the
    // window goes first.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    setObjectName(QStringLiteral("frSubistituirLancamentos"));
    setWindowTitle(QStringLiteral("Substituir dados"));
    setWindowFlags(windowFlags() | Qt::Window);
    resize(574, 258);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    pcDadosFiltro = new QTabWidget(this);
    pcDadosFiltro->setObjectName(QStringLiteral("pcDadosFiltro"));
    pcDadosFiltro->setTabPosition(QTabWidget::South);
    layout->addWidget(pcDadosFiltro, 1);
    montaAbaDatas();
    montaAbaContas();
    montaAbaHistorico();
    montaAbaLote();
    // The opening tab is chosen by pointer, not by index, so reordering the tabs does not change
    // it.
    pcDadosFiltro->setCurrentWidget(tsLote);
    // Has to run before the lines below, which place the radio group and the two buttons it
    // creates.
    montaRodape();
    layout->addWidget(rgLacamentos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BitBtn3);
    botoes->addWidget(BitBtn4);
    layout->addLayout(botoes);
}

TfrSubistituirLancamentos::~TfrSubistituirLancamentos() = default;

void TfrSubistituirLancamentos::montaAbaDatas()
{
    tsDatas = new QWidget(pcDadosFiltro);
    tsDatas->setObjectName(QStringLiteral("tsDatas"));
    QGridLayout *g = gradeAbaSubstituir(tsDatas);
    edData = editDataSubstituir(QStringLiteral("edData"), tsDatas);
    edDataPor = editDataSubstituir(QStringLiteral("edDataPor"), tsDatas);
    g->addWidget(rotuloSubstituir(QStringLiteral("Data:"), edData, tsDatas), 0, 0);
    g->addWidget(edData, 0, 1);
    g->addWidget(rotuloSubstituir(QStringLiteral("Por data:"), edDataPor, tsDatas), 1, 0);
    g->addWidget(edDataPor, 1, 1);
    g->setRowStretch(2, 1);
    pcDadosFiltro->addTab(tsDatas, QStringLiteral("Datas"));
}

void TfrSubistituirLancamentos::montaAbaContas()
{
    tsContas = new QWidget(pcDadosFiltro);
    tsContas->setObjectName(QStringLiteral("tsContas"));
    QGridLayout *g = gradeAbaSubstituir(tsContas);
    edConta = editCodigoSubstituir(QStringLiteral("edConta"), tsContas);
    edContaPor = editCodigoSubstituir(QStringLiteral("edContaPor"), tsContas);
    g->addWidget(rotuloSubstituir(QStringLiteral("Conta:"), edConta, tsContas), 0, 0);
    g->addWidget(edConta, 0, 1);
    g->addWidget(rotuloSubstituir(QStringLiteral("Por conta:"), edContaPor, tsContas), 1, 0);
    g->addWidget(edContaPor, 1, 1);
    // The caption order is a contract with Dados, which reads index 0 as debit, 1 as credit and 2
    // as both. Reordering the captions means changing that switch.
    rgTipoConta = new TRadioGroup_Padrao_QZM(
        QString(), {QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Débito e crédito")}, tsContas);
    rgTipoConta->setObjectName(QStringLiteral("rgTipoConta"));
    rgTipoConta->SetColumns(3);
    g->addWidget(rgTipoConta, 2, 0, 1, 3);
    g->setRowStretch(3, 1);
    pcDadosFiltro->addTab(tsContas, QStringLiteral("Contas"));
}

void TfrSubistituirLancamentos::montaAbaHistorico()
{
    tsHistorico = new QWidget(pcDadosFiltro);
    tsHistorico->setObjectName(QStringLiteral("tsHistorico"));
    QGridLayout *g = gradeAbaSubstituir(tsHistorico);
    edCODTPHI = editCodigoSubstituir(QStringLiteral("edCODTPHI"), tsHistorico);
    edCODTPHIPor = editCodigoSubstituir(QStringLiteral("edCODTPHIPor"), tsHistorico);
    g->addWidget(rotuloSubstituir(QStringLiteral("Histórico:"), edCODTPHI, tsHistorico), 0, 0);
    g->addWidget(edCODTPHI, 0, 1);
    g->addWidget(rotuloSubstituir(QStringLiteral("Por histórico:"), edCODTPHIPor, tsHistorico), 1, 0);
    g->addWidget(edCODTPHIPor, 1, 1);
    g->setRowStretch(2, 1);
    pcDadosFiltro->addTab(tsHistorico, QStringLiteral("Histórico"));
}

void TfrSubistituirLancamentos::montaAbaLote()
{
    tsLote = new QWidget(pcDadosFiltro);
    tsLote->setObjectName(QStringLiteral("tsLote"));
    QGridLayout *g = gradeAbaSubstituir(tsLote);
    edLote = new TEdit_String_Padrao(tsLote);
    edLote->setObjectName(QStringLiteral("edLote"));
    edLote->setMaxLength(20);
    edLotePor = new TEdit_String_Padrao(tsLote);
    edLotePor->setObjectName(QStringLiteral("edLotePor"));
    edLotePor->setMaxLength(20);
    g->addWidget(rotuloSubstituir(QStringLiteral("Lote:"), edLote, tsLote), 0, 0);
    g->addWidget(edLote, 0, 1);
    g->addWidget(rotuloSubstituir(QStringLiteral("Por lote:"), edLotePor, tsLote), 1, 0);
    g->addWidget(edLotePor, 1, 1);
    g->setRowStretch(2, 1);
    pcDadosFiltro->addTab(tsLote, QStringLiteral("Lote"));
}

void TfrSubistituirLancamentos::montaRodape()
{
    // The captions must follow the values of the scope constants: FormShow sets the index from
    // them, and Dados stores the index back as the scope.
    rgLacamentos = new TRadioGroup_Padrao_QZM(QStringLiteral(" Aplicar sobre "),
                                              {QStringLiteral("Todos os lançamentos"),
                                               QStringLiteral("Todo os lançamentos dessa consulta"),
                                               QStringLiteral("Lançamentos selecionados")},
                                              this);
    rgLacamentos->setObjectName(QStringLiteral("rgLacamentos"));
    rgLacamentos->SetColumns(3);
    BitBtn3 = new QPushButton(QStringLiteral("Alterar"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn4 = new QPushButton(QStringLiteral("&Fechar"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

TfrConsultaLancamento *TfrSubistituirLancamentos::consulta() const
{
    // Gives null both when the owner is gone and when it is not an entry query.
    return qobject_cast<TfrConsultaLancamento *>(m_dono.data());
}

// Counts raw grid rows, including group and branch rows that chavesSelecionadas later drops. Three
// selected rows with one group row among them count as 3 here but can yield only 2 keys. The
// figure serves just to choose the opening scope.
int TfrSubistituirLancamentos::linhasSelecionadas() const
{
    TfrConsultaLancamento *q = consulta();
    if (!q || !q->grGrid || !q->grGrid->selectionModel())
        return 0;
    return int(q->grGrid->selectionModel()->selectedRows().size());
}

// Turns the selected grid rows into entry keys. The result is empty when there is no open query or
// its data has no key column, so an empty list does not by itself mean that nothing was selected.
std::vector<qint64> TfrSubistituirLancamentos::chavesSelecionadas() const
{
    std::vector<qint64> out;
    TfrConsultaLancamento *q = consulta();
    if (!q || !q->FLancamentoDAO || !q->FLancamentoDAO->Active())
        return out;
    ClientDataSet &ds = q->FLancamentoDAO->DataSet();
    const int iChave = ds.FieldIndex(u"BDCHAVE");
    // This column is optional: when it is missing, the index is negative and the company test in
    // the loop is skipped.
    const int iEmpresa = ds.FieldIndex(u"BDCODEMP");
    if (iChave < 0)
        return out;
    // The grid's row numbers index the data set directly. With query company 5, rows of key 101 in
    // company 5, no key, and key 102 in company 7 yield only 101.
    for (int linha : q->grGrid->GetLinhasSelecionadas()) {
        const QVariant chave = ds.ValueAt(linha, iChave);
        // Group rows carry no key; rows of a branch are not the company's.
        if (chave.isNull() || (iEmpresa >= 0 && ds.ValueAt(linha, iEmpresa).toInt() != q->FCodEmpresa))
            continue;
        out.push_back(chave.toLongLong());
    }
    return out;
}

void TfrSubistituirLancamentos::FormShow()
{
    TfrSimples_QZM::FormShow();
    // The dates open empty: a date left in "Data:" would narrow every run.
    edData->SetData(QDate());
    edDataPor->SetData(QDate());
    // No side is preselected; until the user picks one, Dados leaves the side at the structure's
    // initial value.
    rgTipoConta->SetItemIndex(-1);
    // One selected row still opens on the query scope; two or more switch to the selected entries.
    rgLacamentos->SetItemIndex(linhasSelecionadas() > 1 ? asSelecionados : asConsulta);
    if (m_dono)
        m_dono->setEnabled(false);
}

void TfrSubistituirLancamentos::FormClose()
{
    TfrSimples_QZM::FormClose();
    // Without this the query window would stay disabled after this one closes. The owner is tested
    // first because it may be gone already.
    if (m_dono && !m_dono->isEnabled())
        m_dono->setEnabled(true);
}

// Adds the debit side to whatever is set: after credit it gives both, otherwise debit alone. It is
// meant to run once per request, since a request already holding both sides would come out as
// debit only.
void TfrSubistituirLancamentos::pMontaUpdateContaDebito(DadosSubstituicao &dados)
{
    dados.lado = dados.lado == lsCredito ? lsDebitoCredito : lsDebito;
}

// Mirror of the debit method, so the order of the two calls does not matter. For "Débito e
// crédito", the debit call sets lsDebito and this one then finds it and raises it to
// lsDebitoCredito.
void TfrSubistituirLancamentos::pMontaUpdateContaCredito(DadosSubstituicao &dados)
{
    dados.lado = dados.lado == lsDebito ? lsDebitoCredito : lsCredito;
}

// Takes a snapshot of the controls without judging it; Valida does that later. Without a query the
// company is 0 and no command or keys are filled in.
DadosSubstituicao TfrSubistituirLancamentos::Dados()
{
    DadosSubstituicao d;
    TfrConsultaLancamento *q = consulta();
    d.empresa = q ? q->FCodEmpresa : 0;
    d.data = edData->GetData();
    d.dataPor = edDataPor->GetData();
    d.conta = edConta->ValorInteger();
    d.contaPor = edContaPor->ValorInteger();
    switch (rgTipoConta->ItemIndex()) {
    case 0: pMontaUpdateContaDebito(d); break;
    case 1: pMontaUpdateContaCredito(d); break;
    case 2:
        pMontaUpdateContaDebito(d);
        pMontaUpdateContaCredito(d);
        break;
    default: break;
    }
    d.historico = edCODTPHI->ValorInteger();
    d.historicoPor = edCODTPHIPor->ValorInteger();
    // Surrounding spaces are dropped, so " 12 " searches for batch "12" and a field of spaces
    // alone counts as empty.
    d.lote = edLote->text().trimmed();
    d.lotePor = edLotePor->text().trimmed();
    // An unselected group reads as a negative index; it falls back to the query scope, not to the
    // wider one of all entries.
    d.aplicarSobre = rgLacamentos->ItemIndex() < 0 ? asConsulta : rgLacamentos->ItemIndex();
    if (q) {
        // The query's current command goes along whatever the scope, while keys are collected only
        // for the selected entries.
        d.consulta = q->GetComandoAtual();
        if (d.aplicarSobre == asSelecionados)
            d.selecionados = chavesSelecionadas();
    }
    return d;
}

// Returns true only after the change has run and its summary was shown. Each refusal, failure or
// declined question returns false, which keeps the window open with the typed values for another
// try.
bool TfrSubistituirLancamentos::pMontaUpdate()
{
    TfrConsultaLancamento *q = consulta();
    // The trash and the template entries list other tables: their keys are
    // not the company's entries.
    if (!q || !q->FLancamentoDAO || q->GetLixeira() || q->GetTipoConsulta() != tcLancamentos) {
        DlgWarOk(QStringLiteral("A substituição de dados trabalha sobre a consulta de lançamentos; abra-a por ela."));
        return false;
    }
    // Asked before the question: the bulk alteration refuses it too.
    if (!(TControleUsuario().PermissoesSessao(TLancamentoMGR::TelaPermissaoLote()) & pmAlterar)) {
        DlgWarOk(QStringLiteral("Você não tem permissão para alterar lançamentos."));
        return false;
    }
    // Read once, so that validation, preview and execution all work on the same values.
    const DadosSubstituicao d = Dados();
    // An empty text from Valida means the request is acceptable; anything else is the message to
    // show.
    if (const QString erro = SubstituirLancamentosDados::Valida(d); !erro.isEmpty()) {
        DlgWarOk(erro);
        return false;
    }
    TLancamentoMGR &mgr = *q->FLancamentoDAO;
    PreviaSubstituicao previa;
    // Selection has its own handler, so a read failure is reported as such and ends before Executa
    // is reached.
    try {
        previa = SubstituirLancamentosDados::Seleciona(mgr.GetConnection(), d);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível ler os lançamentos a substituir: ") + QString::fromUtf8(e.what()));
        return false;
    }
    // Two cases end here. If entries matched but were all excluded, say 4 of them, the message
    // gives that count and the reasons; with a count of 0, nothing matched at all.
    if (previa.chaves.empty()) {
        DlgInfOk(previa.foraDoLote() > 0
                     ? QStringLiteral("Nenhum lançamento pode ser alterado: os ~%1~ encontrados são extemporâneos, de tipo "
                                      "gerado por outra rotina ou lançados na filial.")
                           .arg(previa.foraDoLote())
                     : QStringLiteral("Nenhum lançamento tem os valores a substituir."));
        return false;
    }
    // Anything other than an explicit yes stops here, before any entry is changed.
    if (DlgConfSimNao(SubstituirLancamentosDados::Pergunta(previa)) != mrYes)
        return false;
    ResultadoAlteracaoLote r;
    try {
        auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarra);
        status->setCaption(QStringLiteral("Substituindo dados dos lançamentos, aguarde..."));
        // The bar's full length is the number of previewed keys, and the callback reports entries
        // done on that same scale: 50 of 200 fills a quarter.
        status->setPrimaryMaxProgress(int(previa.chaves.size()));
        r = SubstituirLancamentosDados::Executa(mgr, previa, d,
                                                [&](int feitos, int) { status->setPrimaryStatusProgress(feitos); });
        status->Finalize();
    } catch (const ELancamento &e) {
        // ELancamento is handled ahead of the general case, so its own text appears as a warning
        // without the generic error prefix.
        DlgWarOk(e.mensagem());
        return false;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Erro ao substituir os dados dos lançamentos: ") + QString::fromUtf8(e.what()));
        return false;
    }
    // The query lists the entries as they are now, on the row it stood.
    q->RepeteConsultaNoRegistro();
    // Shown after the refresh, so the list behind the message has already been reloaded.
    DlgInfOk(SubstituirLancamentosDados::Resumo(r));
    return true;
}

void TfrSubistituirLancamentos::BitBtn3Click()
{
    // The window closes only on a completed change; closing also gives the query back to the user
    // through FormClose.
    if (pMontaUpdate())
        close();
}

void TfrSubistituirLancamentos::BitBtn4Click() { close(); }

// Registration lets the screen be created by name; the finalization must remove it under the same
// constant.
void uSubistituirLancamentos_Initialization() { RegisterClass<TfrSubistituirLancamentos>(QString::fromLatin1(kClasseSubstituir)); }

void uSubistituirLancamentos_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseSubstituir)); }

} // namespace zorv
