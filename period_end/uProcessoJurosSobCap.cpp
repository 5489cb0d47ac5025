/*
 * Builds and drives a Qt form that computes the interest on equity due to each partner of a
 * company and hands the result to a run. Nearly all the arithmetic belongs to m_calculo: when a
 * field is left, its handler takes a snapshot of the controls with Opcoes(), passes it to the
 * calculator and then copies the new totals to the labels. SetDadosGrid creates the calculator, so
 * the handlers return early while it is null. Three members carry state between events: m_mesTaxa
 * ties the rate to a month, m_ultimoTipoSaldo protects a typed value, and FPassouDataFinal stops
 * the final date from being handled twice. For a run, GetProcesso stores the posting answer in
 * FContabilizar and Processo reads it.
 */
#include "period_end/uProcessoJurosSobCap.h"

#include "period_end/uControlaChromiumJurosSobCap.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TSociosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace zorv {

namespace {

QLabel *jurosSobCapRotulo(QWidget *parent, const char *nome, const QString &texto, QWidget *buddy)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(buddy);
    return l;
}

TEdit_Date_Padrao_QZM *jurosSobCapData(QWidget *parent, const char *nome)
{
    auto *e = new TEdit_Date_Padrao_QZM(tdData, parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(96);
    return e;
}

// A code edit with its search button and name panel on one row of grid.
TEdit_Codigo_Search_ZorvantA *jurosSobCapCodigo(QWidget *parent, QGridLayout *grid, int linha, int coluna,
                                                const char *nome, const QString &rotulo, TTipoCodigo tipo,
                                                TEdit_Codigo_Search_QZM *master)
{
    // Fills four neighbouring columns starting at coluna: label, edit, button and name panel. Two
    // blocks on the same row must therefore start at least four columns apart, as
    // montaPainelContas does with 0 and 4.
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetTypeCodeZorvantA(tipo);
    e->SetDigitos(10);
    // A null master leaves the code independent of another edit; the rate and the tax use that,
    // while the accounts depend on the company edit.
    if (master)
        e->SetEditMaster(master);
    e->SetAceitaRetornoNulo(true);
    e->setFixedWidth(80);
    auto *bt = new QToolButton(parent);
    // The companion names swap the two-letter prefix of nome, so "edCodTaxa" gives "spCodTaxa",
    // "pnCodTaxa" and "lbCodTaxa". A nome without a two-letter prefix would lose part of its own
    // name.
    bt->setObjectName(QStringLiteral("sp") + QString::fromLatin1(nome).mid(2));
    bt->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without focus of its own, the button can be clicked while the cursor stays in the edit, so
    // the click does not count as leaving the field.
    bt->setFocusPolicy(Qt::NoFocus);
    bt->setAutoRaise(true);
    e->SetBotaoSearch(bt);
    QLabel *painel = novoPainelNome(parent, (QByteArray("pn") + QByteArray(nome).mid(2)).constData());
    e->SetPainelDescricao(painel);
    grid->addWidget(jurosSobCapRotulo(parent, (QByteArray("lb") + QByteArray(nome).mid(2)).constData(), rotulo, e),
                    linha, coluna);
    grid->addWidget(e, linha, coluna + 1);
    grid->addWidget(bt, linha, coluna + 2);
    grid->addWidget(painel, linha, coluna + 3);
    return e;
}

// Walks up the parent chain starting at o itself, so pai counts as being inside pai. A null o, as
// when no widget has the focus, gives false.
bool jurosSobCapDentroDe(const QObject *pai, const QObject *o)
{
    for (; o; o = o->parent())
        if (o == pai)
            return true;
    return false;
}

} // namespace

TfrProcessoJurosSobCap::TfrProcessoJurosSobCap(QWidget *parent) : TfrProcesso_Empresa_Grid_QZM(parent)
{
    setObjectName(QStringLiteral("frProcessoJurosSobCap"));
    setWindowTitle(QStringLiteral("Processo de juros sobre capital próprio"));
    // This layout has to exist before the montaPainel calls, because the date and account panels
    // add themselves through pnCadastro_Padrao->layout().
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(4, 4, 4, 4);
    montaPainelDatas();
    montaPainelContas();
    montaPainelTotais();

    spConsulta->show();
    spConsulta->setToolTip(QStringLiteral("Consulta de juros sobre capital próprio (F9)"));
    spFiliais->setToolTip(QStringLiteral("Seleção de filiais..."));

    // The company handler runs for every kind of exit, Escape included. The date, rate, PL account
    // and value handlers below skip Escape, so backing out of those fields triggers no reload or
    // recalculation.
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODEMPExit(); });
    connect(edDatIni, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape)
            edDatIniExit();
    });
    connect(edDatFin, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape)
            edDatFinExit();
    });
    connect(edCodTaxa, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape)
            edCodTaxaExit();
    });
    // A code flagged as inconsistent is not used to fetch a balance; the previous value and rows
    // stay until a good one is entered.
    connect(edCODCTAPL, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape && !edCODCTAPL->GetInconsistencia())
            setValorSaldo();
    });
    // Connected after montaPainelContas has set the first index, so that initial choice does not
    // start a balance calculation. Both a change and a mere exit end in setValorSaldo, which has
    // to tolerate repeated calls with the same choice.
    connect(cbSaldo, &QComboBox::currentIndexChanged, this, [this](int) { cbSaldoChange(); });
    connect(cbSaldo, &TComboBox_Padrao_QZM::OnExit, this, [this](TExitKind) { cbSaldoChange(); });
    // Uses clicked, which setChecked does not emit, so only a user's click recalculates; code that
    // sets the box must ask for the recalculation itself.
    connect(ckIgnoraZeramento, &QCheckBox::clicked, this, [this] { ckIgnoraZeramentoClick(); });
    connect(edValor, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape)
            edValorExit();
    });
    // Lets eventFilter catch F9 in the start date before the edit handles the key.
    edDatIni->installEventFilter(this);

    // The grid was built by the base before these controls: without an
    // explicit order Tab would jump from the company straight into it.
    QWidget *ordem[] = {edCODEMP, edDatIni, edDatFin, edDatRec, rgContabilizacao, edCODCTAPL, edCodTaxa, cbSaldo,
                        edValor, ckIgnoraZeramento, edCodCtaJCP, edCodCtaIRRF, edCodImp, grGrid};
    // Links each control to the one before it, front to back: company to start date, start date to
    // final date, and so on. A new control needs a place in the array to join the sequence.
    for (size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

TfrProcessoJurosSobCap::~TfrProcessoJurosSobCap()
{
    // The pointer is non-null only while a rate search is under way, since FOnFechouChromium
    // resets it. This closes the progress window if the form is destroyed in the middle of one.
    if (m_statusBusca)
        m_statusBusca->Finalize();
}

// Period, receipt date and book.
void TfrProcessoJurosSobCap::montaPainelDatas()
{
    auto *linha = new QWidget(pnCadastro_Padrao);
    linha->setObjectName(QStringLiteral("pnDatas"));
    auto *lo = new QHBoxLayout(linha);
    lo->setContentsMargins(0, 0, 0, 0);

    auto *gbDatas = new QGroupBox(QStringLiteral(" Período "), linha);
    gbDatas->setObjectName(QStringLiteral("gbDatas"));
    auto *g = new QGridLayout(gbDatas);
    edDatIni = jurosSobCapData(gbDatas, "edDatIni");
    edDatIni->setToolTip(QStringLiteral("Pressione F9 para consultar os processos de juros sobre capital próprio"));
    edDatFin = jurosSobCapData(gbDatas, "edDatFin");
    edDatFin->setEditInicial(edDatIni);
    edDatRec = jurosSobCapData(gbDatas, "edDatRec");
    // Today is read once so the three dates agree even around midnight. On 15 February 2024 the
    // period becomes 1 to 29 February and the receipt date the 15th.
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    edDatIni->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDatFin->SetData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    edDatRec->SetData(hoje);
    g->addWidget(jurosSobCapRotulo(gbDatas, "lbDatIni", QStringLiteral("Data inicial:"), edDatIni), 0, 0);
    g->addWidget(edDatIni, 0, 1);
    g->addWidget(jurosSobCapRotulo(gbDatas, "lbDatFin", QStringLiteral("Data final:"), edDatFin), 0, 2);
    g->addWidget(edDatFin, 0, 3);
    g->addWidget(jurosSobCapRotulo(gbDatas, "lbDatRec", QStringLiteral("Data do recibo:"), edDatRec), 0, 4);
    g->addWidget(edDatRec, 0, 5);
    lo->addWidget(gbDatas);

    // The item position goes into the options as it is, 0 for "Fiscal" and 1 for "Societária", so
    // reordering the items would change what the calculator receives.
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral(" Contabilização "),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societária")}, linha);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(2);
    rgContabilizacao->SetItemIndex(0);
    lo->addWidget(rgContabilizacao);
    lo->addStretch(1);
    pnCadastro_Padrao->layout()->addWidget(linha);
}

// The accounts, the rate, the balance and the tax.
void TfrProcessoJurosSobCap::montaPainelContas()
{
    // The grid holds two blocks of four columns, starting at 0 and 4. The balance line has no code
    // edit, so it is a nested widget spanning the whole left block on row 2.
    auto *gb = new QGroupBox(pnCadastro_Padrao);
    gb->setObjectName(QStringLiteral("gbContas"));
    auto *g = new QGridLayout(gb);
    edCODCTAPL = jurosSobCapCodigo(gb, g, 0, 0, "edCODCTAPL", QStringLiteral("Conta PL:"), tcContasPlanoContasAnalitica,
                                   edCODEMP);
    edCODCTAPL->SetMultiSelecao(true);
    edCODCTAPL->setToolTip(QStringLiteral("F11 adiciona a conta à seleção; Ctrl+F11 limpa a seleção"));
    edCodTaxa = jurosSobCapCodigo(gb, g, 1, 0, "edCodTaxa", QStringLiteral("Taxa:"), tcIndices, nullptr);

    auto *saldo = new QWidget(gb);
    saldo->setObjectName(QStringLiteral("pnSaldo"));
    auto *hs = new QHBoxLayout(saldo);
    hs->setContentsMargins(0, 0, 0, 0);
    cbSaldo = new TComboBox_Padrao_QZM(saldo);
    cbSaldo->setObjectName(QStringLiteral("cbSaldo"));
    // The order must match the tsj constants: setValorSaldo compares the index with
    // tsjValorInformado, and Opcoes passes the index on as tipoSaldo.
    cbSaldo->SetItems({QStringLiteral("Movimento"), QStringLiteral("Atual"), QStringLiteral("Anterior"),
                       QStringLiteral("Valor informado")});
    cbSaldo->SetItemIndex(tsjMovimento);
    hs->addWidget(jurosSobCapRotulo(saldo, "lbSaldo", QStringLiteral("Saldo:"), cbSaldo));
    hs->addWidget(cbSaldo);
    edValor = new TEdit_Numerico_Padrao_QZM(saldo);
    edValor->setObjectName(QStringLiteral("edValor"));
    edValor->SetDigitosDecimais(2);
    edValor->SetAceitaNegativo(false);
    edValor->SetSeparadorMilhar(true);
    edValor->setFixedWidth(130);
    // Starts disabled because the first choice is tsjMovimento; setValorSaldo enables it only for
    // "Valor informado".
    edValor->setEnabled(false);
    hs->addWidget(jurosSobCapRotulo(saldo, "lbValor", QStringLiteral("Valor:"), edValor));
    hs->addWidget(edValor);
    ckIgnoraZeramento = novaCaixa(saldo, "ckIgnoraZeramento", QStringLiteral("Ignorar zeramento"), hs);
    hs->addStretch(1);
    g->addWidget(saldo, 2, 0, 1, 4);

    edCodCtaJCP = jurosSobCapCodigo(gb, g, 0, 4, "edCodCtaJCP", QStringLiteral("Conta despesa JCP:"),
                                    tcContasPlanoContasAnalitica, edCODEMP);
    edCodCtaIRRF = jurosSobCapCodigo(gb, g, 1, 4, "edCodCtaIRRF", QStringLiteral("Conta IRRF:"),
                                     tcContasPlanoContasAnalitica, edCODEMP);
    edCodImp = jurosSobCapCodigo(gb, g, 2, 4, "edCodImp", QStringLiteral("Imposto:"), tcImposto, nullptr);
    // Columns 3 and 7 hold the name panels of the two blocks, so they take the spare width while
    // the fixed-width edits keep theirs.
    g->setColumnStretch(3, 1);
    g->setColumnStretch(7, 1);
    pnCadastro_Padrao->layout()->addWidget(gb);
}

void TfrProcessoJurosSobCap::montaPainelTotais()
{
    lbTotalPart = AddTotal(QStringLiteral("% Participação:"), QStringLiteral("lbTotalPart"));
    lbTotalDiv = AddTotal(QStringLiteral("Valor da divisão:"), QStringLiteral("lbTotalDiv"));
    lbTotalBruto = AddTotal(QStringLiteral("Valor bruto:"), QStringLiteral("lbTotalBruto"));
    lbTotalIRRF = AddTotal(QStringLiteral("IRRF:"), QStringLiteral("lbTotalIRRF"));
    lbTotalLiq = AddTotal(QStringLiteral("Valor líquido:"), QStringLiteral("lbTotalLiq"));
}

void TfrProcessoJurosSobCap::SetDadosGrid()
{
    // Without a connection this throws before m_calculo is created, which leaves the handlers in
    // their do-nothing state. The calculator and the grid share the same m_socios, so rows the
    // calculator changes are the rows the grid shows.
    m_socios = TSociosMGR::CreateMgr(this);
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EZorvanta(QStringLiteral("Não há conexão com o banco de dados."));
    m_socios->SetConnection(c);
    m_calculo = std::make_unique<TJurosSobCapital>(*c, *m_socios);
    SetGrid(m_socios, FieldsContainer);

    const QString dinheiro = QStringLiteral("#,##0.00");
    grGrid->AddColuna(QStringLiteral("BDCODSOC"), QStringLiteral("Código"), 60);
    grGrid->AddColuna(QStringLiteral("BDNOMSOC"), QStringLiteral("Sócio"), 240);
    grGrid->AddColuna(QStringLiteral("BDTAXA"), QStringLiteral("Taxa"), 70).Formato = QStringLiteral("#,##0.0000");
    grGrid->AddColuna(QStringLiteral("BDMOVIMENTO"), QStringLiteral("Valor da divisão"), 110).Formato = dinheiro;
    grGrid->AddColuna(QStringLiteral("BDPERSOC"), QStringLiteral("% Participação"), 100).Formato = dinheiro;
    grGrid->AddColuna(QStringLiteral("BDBRUTO"), QStringLiteral("Valor bruto"), 110).Formato = dinheiro;
    grGrid->AddColuna(QStringLiteral("BDIRRF"), QStringLiteral("IRRF"), 100).Formato = dinheiro;
    grGrid->AddColuna(QStringLiteral("BDLIQUIDO"), QStringLiteral("Valor líquido"), 110).Formato = dinheiro;
}

void TfrProcessoJurosSobCap::CreateDAO()
{
    // The lock object is told to show its own messages because Processo aborts without giving a
    // reason when the run does not go through.
    TfrProcesso_Empresa_Grid_QZM::CreateDAO();
    BloqueioLancamento_Padrao_QZM->SetShowMessages(true);
}

void TfrProcessoJurosSobCap::FormShow()
{
    TfrProcesso_Empresa_Grid_QZM::FormShow();
    // The partners of the host's company, at the host's reference month.
    if (edCODEMP->ValorInteger() > 0 && edCODEMP->Vale())
        setListaSocios(TEmpresasMGR::ReferenciaAtual());
}

TOpcoesJurosSobCap TfrProcessoJurosSobCap::Opcoes() const
{
    TOpcoesJurosSobCap o;
    o.empresa = edCODEMP->ValorInteger();
    // The list is comma-separated text. Blank, non-numeric and non-positive entries are dropped
    // because toInt gives 0 on failure: "1, 3,,x" yields 1 and 3.
    const QString filiais = FEmpresas();
    for (const QString &f : filiais.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int e = f.trimmed().toInt(); e > 0)
            o.empresasSaldo << e;
    o.dataInicial = edDatIni->GetData();
    o.dataFinal = edDatFin->GetData();
    o.dataRecibo = edDatRec->GetData();
    // A negative index, meaning nothing selected, becomes 0, that is "Fiscal". The balance type
    // below gets the same treatment and falls back to "Movimento".
    o.contabilizacao = qMax(0, rgContabilizacao->ItemIndex());
    o.contasPL = edCODCTAPL->codigosSelecionados();
    // Tells the calculator whether the accounts come from an explicit multiple selection, as
    // opposed to the single code in the edit.
    o.selecaoMultipla = !edCODCTAPL->GetMultiSelecao().isEmpty();
    o.ignoraZeramento = ckIgnoraZeramento->isChecked();
    o.tipoSaldo = qMax(0, cbSaldo->ItemIndex());
    o.valor = edValor->GetValor();
    o.codTaxa = edCodTaxa->ValorInteger();
    o.contaDespesa = edCodCtaJCP->ValorInteger();
    o.contaIRRF = edCodCtaIRRF->ValorInteger();
    o.imposto = edCodImp->ValorInteger();
    o.planoContas = edCODEMP->GetCodigoPlanoContas();
    o.referencia = TEmpresasMGR::ReferenciaAtual();
    return o;
}

// --- the grid ---------------------------------------------------------------------------

void TfrProcessoJurosSobCap::setListaSocios(int competencia)
{
    // Loads the partners for competencia, a yyyymm month, then checks whether the applied rate
    // still fits. The two months can differ: callers may pass the current reference, while the
    // rate is always compared with the month of the final date.
    if (!m_calculo)
        return;
    m_calculo->CarregaSocios(Opcoes(), competencia);
    FSocios = m_calculo->Socios();
    // A rate belongs to the month it was read for: a final date in another
    // month takes that month's rate from the register (0 when it has none,
    // so the start is refused until the rate is given again).
    if (!m_calculo->Taxa().isZero() && mesDataFinal() != m_mesTaxa) {
        // Example: a rate applied with a final date in 202401 and a date now in 202402 differ, so
        // the register is read again for the new date. With no rate code there is nothing to look
        // up and the rate drops to zero.
        const int codigo = edCodTaxa->ValorInteger();
        aplicaTaxa(codigo > 0 ? TJurosSobCapital::TaxaCadastrada(*Connection::defaultConnection(), codigo,
                                                                  edDatFin->GetData())
                              : Currency());
    }
    AtualizaTotalizador();
}

int TfrProcessoJurosSobCap::mesDataFinal() const
{
    // Gives yyyymm, so 31 March 2024 becomes 202403. An invalid date gives 0, which is also the
    // initial m_mesTaxa and matches no real month.
    const QDate fim = edDatFin->GetData();
    return fim.isValid() ? fim.year() * 100 + fim.month() : 0;
}

void TfrProcessoJurosSobCap::setValorSaldo()
{
    // Sets the base value from the balance choice and recomputes the rows. It is reached from the
    // PL account, the balance choice and the zeroing box, and repeated calls are normal.
    if (!m_calculo)
        return;
    const bool informado = cbSaldo->ItemIndex() == tsjValorInformado;
    const bool jaInformado = m_ultimoTipoSaldo == tsjValorInformado;
    // Saved before the early return so the next call sees this choice. If the user picks "Valor
    // informado", types 500 and tabs through the combo, both flags are true and 500 stays; going
    // to "Atual" and back starts from 0.
    m_ultimoTipoSaldo = cbSaldo->ItemIndex();
    edValor->setEnabled(informado);
    // Passing through the balance choice must not wipe a value the user
    // typed: only choosing "Valor informado" anew starts it from 0.
    if (informado && jaInformado)
        return;
    // Cleared before the lookup, so if ValorSaldo throws, the rows are recomputed with zero and
    // not with the previous balance.
    edValor->SetValor(Currency());
    if (edCODEMP->ValorInteger() <= 0 || informado) {
        m_calculo->RecalculaTodos(Opcoes());
        AtualizaTotalizador();
        return;
    }
    // A failed lookup is only reported; the recalculation below still runs so that rows and totals
    // agree with the value on screen.
    try {
        edValor->SetValor(m_calculo->ValorSaldo(Opcoes()));
    } catch (const EZorvanta &e) {
        DlgWarOk(e.message());
    }
    // Opcoes() is taken again on purpose: the snapshot passed to ValorSaldo was made while edValor
    // was still zero, and the rows need the new value.
    m_calculo->RecalculaTodos(Opcoes());
    AtualizaTotalizador();
}

void TfrProcessoJurosSobCap::aplicaTaxa(Currency taxa)
{
    // Rates from the register and from the site both pass through here, so the month is noted with
    // each one, zero included. Calling AplicaTaxa directly would leave m_mesTaxa behind and make
    // setListaSocios replace the rate needlessly.
    m_mesTaxa = mesDataFinal();
    m_calculo->AplicaTaxa(Opcoes(), taxa);
    AtualizaTotalizador();
}

void TfrProcessoJurosSobCap::AtualizaTotalizador()
{
    // Checking one label is enough, since montaPainelTotais creates the five together. The figures
    // come from the calculator, so this must follow each change to its rows.
    if (!m_calculo || !lbTotalPart)
        return;
    const TJurosSobCapital::Totais t = m_calculo->GetTotais();
    lbTotalPart->setText(t.participacao.toString());
    lbTotalDiv->setText(t.movimento.toString());
    lbTotalBruto->setText(t.bruto.toString());
    lbTotalIRRF->setText(t.irrf.toString());
    lbTotalLiq->setText(t.liquido.toString());
}

bool TfrProcessoJurosSobCap::ColunaEditavel(const QString &campo) const
{
    return TJurosSobCapital::PodeEditar(campo);
}

QString TfrProcessoJurosSobCap::ValidaCelula(const QString &campo, const QVariant &valor)
{
    // Only the share percentage has a rule here; other fields return an empty string. The field
    // name is compared without regard to case.
    if (campo.compare(QLatin1String("BDPERSOC"), Qt::CaseInsensitive) == 0)
        return TJurosSobCapital::ValidaParticipacao(valor);
    return QString();
}

void TfrProcessoJurosSobCap::FieldsContainerAfterEditField(const QString &campo)
{
    // The share is the only edit that changes other amounts in a row, so just that row is
    // recomputed before the totals are refreshed.
    if (campo.compare(QLatin1String("BDPERSOC"), Qt::CaseInsensitive) != 0 || !m_calculo)
        return;
    m_calculo->RecalculaLinha(Opcoes());
    AtualizaTotalizador();
}

void TfrProcessoJurosSobCap::ZeraLinhas(int primeira, int ultima)
{
    if (m_calculo)
        m_calculo->Zera(primeira, ultima);
}

// --- field events -----------------------------------------------------------------------

void TfrProcessoJurosSobCap::edCODEMPExit()
{
    // Going into the grid is not leaving the company for another one.
    if (jurosSobCapDentroDe(gbGrid, QApplication::focusWidget()))
        return;
    // A missing or inconsistent company leaves the current partner list untouched.
    if (edCODEMP->ValorInteger() <= 0 || edCODEMP->GetInconsistencia() || !m_calculo)
        return;
    // Leaving the company loads partners at the current reference month; leaving either date later
    // reloads them, normally for the final date's month.
    setListaSocios(TEmpresasMGR::ReferenciaAtual());
    if (m_calculo->Linhas().IsEmpty()) {
        DlgWarOk(QStringLiteral("A empresa não possui sócios com cotas cadastrados, portando não é possível gerar os "
                                "recibos."));
        edCODEMP->setFocus(Qt::OtherFocusReason);
    }
}

void TfrProcessoJurosSobCap::edDatIniExit()
{
    // The partner list follows the month of the final date, not of the start date just left. The
    // current reference stands in when the final date is invalid.
    if (edCODEMP->ValorInteger() <= 0 || !m_calculo)
        return;
    const QDate fim = edDatFin->GetData();
    setListaSocios(fim.isValid() ? fim.year() * 100 + fim.month() : TEmpresasMGR::ReferenciaAtual());
}

void TfrProcessoJurosSobCap::edDatFinExit()
{
    // Cleared so that the new date counts as unhandled; tratadaDataFinal sets it again once the
    // partners are loaded.
    FPassouDataFinal = false;
    tratadaDataFinal();
}

void TfrProcessoJurosSobCap::tratadaDataFinal()
{
    // Shared by the date's exit and by the grid's FocusIn. An invalid date sends the focus back
    // and leaves FPassouDataFinal false, so entering the grid tries again.
    const QDate fim = edDatFin->GetData();
    if (!fim.isValid()) {
        edDatFin->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (edCODEMP->ValorInteger() <= 0 || !m_calculo)
        return;
    setListaSocios(fim.year() * 100 + fim.month());
    // Set before the empty test, so a month without shares is reported once here and not a second
    // time when the grid gets the focus.
    FPassouDataFinal = true;
    if (m_calculo->Linhas().IsEmpty()) {
        DlgInfOk(QStringLiteral("Não foram encontradas cotas cadastradas para a data final informada no relatório. "));
        edDatFin->setFocus(Qt::OtherFocusReason);
    }
}

void TfrProcessoJurosSobCap::edCodTaxaExit()
{
    if (!m_calculo)
        return;
    // Reads the register for the final date and applies the result at once, even when it is zero,
    // so the rows do not keep an earlier rate while the questions are open.
    const int codigo = edCodTaxa->ValorInteger();
    const Currency taxa = codigo > 0 ? TJurosSobCapital::TaxaCadastrada(*Connection::defaultConnection(), codigo,
                                                                         edDatFin->GetData())
                                     : Currency();
    aplicaTaxa(taxa);
    // An empty code also gives a zero rate, but then there is no index to look for, so nothing is
    // asked.
    if (!taxa.isZero() || codigo <= 0)
        return;
    if (DlgConfSimNao(QStringLiteral("A taxa ^TJLP não está cadastrada para o período em que o processo está sendo "
                                     "executado.\nDeseja buscar os dados da taxa no site da ^Receita ^Federal?")) == mrYes) {
        buscaTaxaNoSite();
        return;
    }
    // Reached only when the site search is declined. A rate entered in that form gets to the rows
    // when this field is left again, because the register is read at the start of this method.
    if (DlgConfSimNao(QStringLiteral("A taxa ^TJLP não está cadastrada para o período informado, impossibilitando a "
                                     "execução do processo.\nDeseja cadastrar a taxa para prosseguir?")) == mrYes)
        TPackagesUtil::CarregaForm(this, QStringLiteral("TfrCadIndicesValores"));
}

void TfrProcessoJurosSobCap::buscaTaxaNoSite()
{
    const QDate fim = edDatFin->GetData();
    m_statusBusca = TfrStatusProcesso::createStatusProcess(this, 2);
    m_statusBusca->setPrimaryStatusLabel(QStringLiteral("Buscando dados do site da Receita Federal..."));
    m_statusBusca->setPrimaryMaxProgress(100);
    m_statusBusca->setPrimaryStatusProgress(0);
    // Keeps the user from changing the final date or starting a run while the rate for that month
    // is being read.
    setEnabled(false);
    // The screen comes back whatever the reader answers, or if it fails.
    auto reabilita = qScopeGuard([this] { FOnFechouChromium(); });
    // Both guards act when this method ends, whether Carrega returns or throws. They run in
    // reverse order: the reader is let go first, then the progress window closes and the screen is
    // enabled.
    auto *leitor = new TControlaChromiumJurosSobCap(
        this, [this](Currency taxa, const QString &erro) { FOnSetDadosBuscado(taxa, erro); },
        hostGlobals().WP_PERSONALIZACAO_CODIGO, fim.year(), fim.month());
    m_leitor = leitor;
    // The lambda keeps its own copy of the pointer because m_leitor is cleared first. With
    // deleteLater the reader is destroyed from the event loop and not while its own code may still
    // be running.
    auto solta = qScopeGuard([this, leitor] {
        m_leitor = nullptr;
        leitor->deleteLater();
    });
    leitor->Carrega();
}

void TfrProcessoJurosSobCap::FOnFechouChromium()
{
    // Runs twice in a search that gets an answer, once from FOnSetDadosBuscado and once from the
    // guard. Resetting the pointer makes the second call merely enable the screen again.
    if (m_statusBusca) {
        m_statusBusca->setPrimaryStatusProgress(100);
        m_statusBusca->Finalize();
        m_statusBusca.reset();
    }
    setEnabled(true);
}

void TfrProcessoJurosSobCap::FOnSetDadosBuscado(Currency taxa, const QString &erro)
{
    // The progress goes and the screen comes back before any message.
    FOnFechouChromium();
    // An error text wins over whatever rate came with it. Otherwise only a rate above zero is
    // applied; zero or a negative number is reported as unavailable and the rows keep what they
    // had.
    if (!erro.isEmpty()) {
        DlgWarOk(erro);
        return;
    }
    if (taxa.isPositive()) {
        // Applied to the rows only: the register keeps what the user typed.
        aplicaTaxa(taxa);
        return;
    }
    DlgWarOk(QStringLiteral("A taxa ^TJLP do período está indisponível. Por favor, verifique o prazo de divulgação no "
                            "site da ^Receita ^Federal."));
}

void TfrProcessoJurosSobCap::cbSaldoChange()
{
    setValorSaldo();
}

void TfrProcessoJurosSobCap::ckIgnoraZeramentoClick()
{
    setValorSaldo();
}

void TfrProcessoJurosSobCap::edValorExit()
{
    // This is how a typed value reaches the rows: setValorSaldo returns without recalculating when
    // "Valor informado" was already the choice.
    if (!m_calculo)
        return;
    m_calculo->RecalculaTodos(Opcoes());
    AtualizaTotalizador();
}

void TfrProcessoJurosSobCap::spConsultaClick()
{
    TPackagesUtil::CarregaForm(edCODEMP, QStringLiteral("TfrConsultaJurosSobCap"));
}

bool TfrProcessoJurosSobCap::eventFilter(QObject *watched, QEvent *event)
{
    // F9 is consumed by returning true, so neither the edit nor the base filter sees it.
    if (watched == edDatIni && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9) {
        spConsultaClick();
        return true;
    }
    // Catches entry into the grid when the final date has not been handled yet, as on a fresh
    // form. The event still goes on to the base, so the grid gets its focus handling.
    if (watched == grGrid && event->type() == QEvent::FocusIn && !FPassouDataFinal)
        tratadaDataFinal();
    return TfrProcesso_Empresa_Grid_QZM::eventFilter(watched, event);
}

// --- the process ------------------------------------------------------------------------

bool TfrProcessoJurosSobCap::PodeIniciarProcesso()
{
    if (!TfrProcesso_Empresa_Grid_QZM::PodeIniciarProcesso() || !m_calculo)
        return false;
    // The calculator's checks run only after the base has accepted the start, and they write to
    // the form's list of inconsistencies. FSocios is refreshed even when the answer is no.
    const bool pode = m_calculo->PodeIniciarProcesso(Opcoes(), Inconsistencias_QZM);
    FSocios = m_calculo->Socios();
    return pode;
}

bool TfrProcessoJurosSobCap::GetProcesso()
{
    // Reset on each run so a "No" given last time does not carry over; with the question switched
    // off, the run posts.
    FContabilizar = true;
    if (!m_perguntaContabilizar)
        return true;
    switch (MessageDlgQZM(QStringLiteral("Deseja contabilizar os juros sobre capital próprio?"), mtConfirmation,
                          mbYesNoCancel)) {
    case mrYes:
        return true;
    // "No" still lets the process run, only without posting. Cancel falls to the default branch
    // and returns false.
    case mrNo:
        FContabilizar = false;
        return true;
    default:
        return false;
    }
}

void TfrProcessoJurosSobCap::Processo()
{
    // The log event is cleared and given the screen name before the calculator receives it, so
    // nothing from an earlier run remains in it.
    FLogEvent.InicializaVariaveis();
    FLogEvent.setNomeTela(QLatin1String(kTelaJurosSobCap));
    // The result is kept in a member so UltimoResultado can offer it after the run, aborted or
    // not.
    m_resultado = m_calculo->Processo(Opcoes(), FContabilizar, BloqueioLancamento_Padrao_QZM, &FLogEvent);
    AtualizaTotalizador();
    if (!m_resultado.executou)
        AbortaProcesso();   // the lock or the user's answer already said why
}

void TfrProcessoJurosSobCap::FimProcesso()
{
    TResourceCountQZM::Increment(this, 19, 4);
    TfrProcesso_Empresa_Grid_QZM::FimProcesso();
    DlgInfOk(QStringLiteral("Processo executado com sucesso!"));
}

// Registers the form under a text name so it can be created by name;
// uProcessoJurosSobCap_Finalization must remove it with exactly the same text.
void uProcessoJurosSobCap_Initialization()
{
    RegisterClass<TfrProcessoJurosSobCap>(QStringLiteral("TfrProcessoJurosSobCap"));
}

void uProcessoJurosSobCap_Finalization() { UnRegisterClass(QStringLiteral("TfrProcessoJurosSobCap")); }

} // namespace zorv
