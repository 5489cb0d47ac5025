/*
 * Edits the cost-centre shares of the debit or credit side of an accounting entry. SetListaObj
 * binds the entry's split manager, creating one in memory if needed, fills the header, loads or
 * proposes shares and lists them. The user picks a centre, the focus handlers propose percentage
 * and value, and GravaLinha writes the row and refreshes the list through setConsulta. The methods
 * share the manager's single cursor, so they work with record numbers and position it before use.
 * FormCloseQuery closes the split or refuses, and liberaGerenciador detaches the manager
 * afterwards.
 */
#include "entries/uLanRateio.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TCentros_TPCCMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Excecao.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

const char *const kLanRateioDica = "|F2 - Retona o número máximo suportado pelo campo. Sinal (+) - Soma 1 centavo ao "
                                   "valor. Sinal (-) - Diminui 1 centavo do valor";

// The value the side's rows were last divided from, kept on the split
// manager: reopening after the entry value changed redoes the values.
const char *const kLanRateioValorBase = "zorvValorRateado";

// Accepts the text in any case and a boolean true, which Qt turns into "true". A null, an empty
// text or a 1 counts as no.
bool uLanRateio_Verdadeiro(const QVariant &v) { return v.toString().trimmed().compare(u"TRUE", Qt::CaseInsensitive) == 0; }

// A null percentage takes part in a new division as 0 %.
Currency uLanRateio_Percentual(const Field &f)
{
    return f.IsNull() ? Currency() : Currency::fromDouble(f.AsFloat());
}

} // namespace

// The controls are built here, before FormCreate or SetListaObj can use them.
TfrLanRateio::TfrLanRateio(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frLanRateio"));
    setWindowTitle(QStringLiteral("Consulta de rateios"));
    resize(620, 470);
    montaTela();
}

TfrLanRateio::~TfrLanRateio() = default;

QString TfrLanRateio::MensagemValorZero() { return QStringLiteral("Informe o valor do lançamento antes do rateio."); }
QString TfrLanRateio::MensagemNaoFechou() { return QStringLiteral("O rateio não fechou com o valor contábil"); }

void TfrLanRateio::montaTela()
{
    QWidget *p = pnCadastro_Padrao;
    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(12, 10, 12, 10);
    auto *grade = new QGridLayout;
    layout->addLayout(grade);
    auto rotulo = [p](const char *nome, const QString &texto, QWidget *buddy) {
        auto *lb = new QLabel(texto, p);
        lb->setObjectName(QString::fromLatin1(nome));
        lb->setBuddy(buddy);
        return lb;
    };
    auto codigo = [p](const char *nome, TTipoCodigo tipo, int digitos) {
        auto *ed = new TEdit_Codigo_Search_ZorvantA(p);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetTypeCodeZorvantA(tipo);
        ed->SetDigitos(digitos);
        ed->setFixedWidth(90);
        return ed;
    };
    // Numeric edits start with two decimals and no negative sign; edCHAVE changes what does not
    // suit a key.
    auto numerico = [p](const char *nome, int inteiros) {
        auto *ed = new TEdit_Numerico_Padrao_QZM(p);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetDigitosInteiros(inteiros);
        ed->SetDigitosDecimais(2);
        ed->SetAceitaNegativo(false);
        ed->setToolTip(QString::fromUtf8(kLanRateioDica));
        ed->setFixedWidth(110);
        return ed;
    };

    edCODEMP = codigo("edCODEMP", tcEmpresas, 9);
    pnDESCEMP = novoPainelNome(p, "pnDESCEMP");
    edCODEMP->SetPainelDescricao(pnDESCEMP);
    lbCODEMP = rotulo("lbCODEMP", QStringLiteral("Empresa:"), edCODEMP);
    edCODCENTRO = codigo("edCODCENTRO", tcPlanoCentroCustos, 10);
    // edCODEMP is the master edit for the plan, account and cost-centre look-ups, so it has to be
    // created before them.
    edCODCENTRO->SetEditMaster(edCODEMP);
    lbCODCENTRO = rotulo("lbCODCENTRO", QStringLiteral("Plano centro de custo:"), edCODCENTRO);
    edCHAVE = numerico("edCHAVE", 9);
    // A key has no cents, so both the decimals and the tooltip about adding or taking off a cent
    // are removed.
    edCHAVE->SetDigitosDecimais(0);
    edCHAVE->setToolTip(QString());
    lbCHAVE = rotulo("lbCHAVE", QStringLiteral("Chave lançamento:"), edCHAVE);
    cbDEBCRE = new QComboBox(p);
    cbDEBCRE->setObjectName(QStringLiteral("cbDEBCRE"));
    cbDEBCRE->addItems({QStringLiteral("Débito"), QStringLiteral("Crédito")});
    lbDEBCRE = rotulo("lbDEBCRE", QStringLiteral("Rateio à:"), cbDEBCRE);
    // The header is the entry's: shown, not typed.
    for (QWidget *w : {static_cast<QWidget *>(edCODEMP), static_cast<QWidget *>(edCODCENTRO),
                       static_cast<QWidget *>(edCHAVE), static_cast<QWidget *>(cbDEBCRE)})
        w->setEnabled(false);

    edCODTPLA = codigo("edCODTPLA", tcContasPlanoContasAnalitica, 6);
    edCODTPLA->SetEditMaster(edCODEMP);
    edCODTPLA->setEnabled(false);
    pnNOMTPLA = novoPainelNome(p, "pnNOMTPLA");
    edCODTPLA->SetPainelDescricao(pnNOMTPLA);
    lbCODTPLA = rotulo("lbCODTPLA", QStringLiteral("Conta:"), edCODTPLA);
    edCODTPCC = codigo("edCODTPCC", tcCentroPlanoCentroCustos, 10);
    edCODTPCC->SetEditMaster(edCODEMP);
    pnNOMTPCC = novoPainelNome(p, "pnNOMTPCC");
    edCODTPCC->SetPainelDescricao(pnNOMTPCC);
    lbCODTPCC = rotulo("lbCODTPCC", QStringLiteral("Centro de custo:"), edCODTPCC);
    edPERCENTUAL = numerico("edPERCENTUAL", 3);
    lbPERCENTUAL = rotulo("lbPERCENTUAL", QStringLiteral("Percentual (%):"), edPERCENTUAL);
    edVALOR = numerico("edVALOR", 9);
    lbVALOR = rotulo("lbVALOR", QStringLiteral("Valor:"), edVALOR);

    int linha = 0;
    auto poe = [&](QLabel *lb, QWidget *ed, QWidget *painel = nullptr) {
        grade->addWidget(lb, linha, 0);
        grade->addWidget(ed, linha, 1, Qt::AlignLeft);
        if (painel)
            grade->addWidget(painel, linha, 2);
        ++linha;
    };
    poe(lbCODEMP, edCODEMP, pnDESCEMP);
    poe(lbCODCENTRO, edCODCENTRO);
    poe(lbCHAVE, edCHAVE);
    poe(lbDEBCRE, cbDEBCRE);
    poe(lbCODTPLA, edCODTPLA, pnNOMTPLA);
    poe(lbCODTPCC, edCODTPCC, pnNOMTPCC);
    poe(lbPERCENTUAL, edPERCENTUAL);
    poe(lbVALOR, edVALOR);
    grade->setColumnStretch(2, 1);

    lvRateios = new QTreeWidget(p);
    lvRateios->setObjectName(QStringLiteral("lvRateios"));
    lvRateios->setRootIsDecorated(false);
    lvRateios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRateios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRateios->setHeaderLabels({QStringLiteral("Código CC"), QStringLiteral("Descrição"), QStringLiteral("Valor"),
                                QStringLiteral("%")});
    const int larguras[] = {75, 250, 100, 60};
    for (int i = 0; i < 4; ++i)
        lvRateios->setColumnWidth(i, larguras[i]);
    lvRateios->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvRateios->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lvRateios, 1);

    auto *totais = new QHBoxLayout;
    edTotalVlr = numerico("edTotalVlr", 9);
    edTotalPerc = numerico("edTotalPerc", 3);
    edTotalVlr->setReadOnly(true);
    edTotalPerc->setReadOnly(true);
    lbTotal = rotulo("lbTotal", QStringLiteral("Total:"), edTotalVlr);
    totais->addStretch(1);
    totais->addWidget(lbTotal);
    totais->addWidget(edTotalVlr);
    totais->addWidget(edTotalPerc);
    layout->addLayout(totais);

    connect(lvRateios, &QTreeWidget::itemDoubleClicked, this, [this] { lvRateiosDblClick(); });
    connect(edCODTPCC, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODTPCCExit(); });
    connect(edPERCENTUAL, &TEdit_Numerico_Padrao_QZM::editingFinished, this, [this] { edPERCENTUALExit(); });
    // Exits arrive through the signals above, entries through eventFilter, which watches these two
    // edits.
    edCODTPCC->installEventFilter(this);
    edPERCENTUAL->installEventFilter(this);
}

void TfrLanRateio::FormCreate()
{
    TfrCadastro_Padrao_QZM::FormCreate();
    FieldsContainer->SetPrivilegioForm(QStringLiteral("frLancamento"));
    // One share after another: the typed share is kept by spOK.
    spNovoCodigo->setChecked(false);
    // Shares are chosen by typing a centre or double-clicking the list, so the buttons for walking
    // through records have no use here.
    for (QToolButton *b : {spNovoCodigo, spLimpaCampos, spPrimeiro_Digitacao, spAnterior_Digitacao,
                           spProximo_Digitacao, spUltimo_Digitacao, spConsulta_Digitacao})
        b->setVisible(false);
}

void TfrLanRateio::FormShow()
{
    TfrCadastro_Padrao_QZM::FormShow();
    // Set after the base handler, so that this is the focus that remains; the header edits above
    // it are disabled.
    edCODTPCC->setFocus(Qt::OtherFocusReason);
}

// Positions used here: 0 the entry manager, 1 the company edit, 2 and 3 the debit and credit
// account edits, 4 the value edit, 5 the key edit. A position past the end gives null, which the
// callers' qobject_cast passes on as null.
QObject *TfrLanRateio::parametro(int i) const { return i < FListaObj.Count() ? FListaObj.Obj(i) : nullptr; }

// Read from the opener's edit at each call and not cached. A missing edit or one of another type
// gives zero, which SetListaObj refuses.
Currency TfrLanRateio::ValorLancamento() const
{
    auto *ed = qobject_cast<TEdit_Numerico_Padrao_QZM *>(parametro(4));
    return ed ? ed->GetValor() : Currency();
}

// Binds the editor to an entry. The order matters: the side selects the account, the header
// supplies company, account and plan for the proposal, and the list is built from the rows that
// result.
void TfrLanRateio::SetListaObj(const TListaObj &lista)
{
    TfrCadastro_Padrao_QZM::SetListaObj(lista);
    FListaObj = lista;
    // Nothing is built or divided over a zero value: the opening is refused
    // (the launcher shows the warning and never shows the screen).
    if (ValorLancamento().isZero())
        throw EZorvanta(MensagemValorZero());
    FLanDAO = qobject_cast<TLancamentoMGR *>(parametro(0));
    if (!FLanDAO)
        throw EZorvanta(QStringLiteral("O lançamento não foi informado para o rateio."));
    // Anything other than 1 is taken as the debit side, so m_lado is always 0 or 1 and can index
    // cbDEBCRE.
    m_lado = FLanDAO->GetLancamentoCC_DEBCRE() == 1 ? 1 : 0;
    FLanCCDAO = FLanDAO->getLancamentoCC();
    m_criouGerenciador = !FLanCCDAO;
    // The parent is the entry manager's own parent or the entry manager itself, never this window,
    // so the shares remain after the editor is closed.
    if (m_criouGerenciador)
        FLanCCDAO = new TLancamentoCentroCustoMGR(FLanDAO->parent() ? FLanDAO->parent() : FLanDAO.data(),
                                                  QString(), QStringLiteral("tbTLCC"), tpMemory);
    // Both settings are undone in liberaGerenciador; a new one added here needs its counterpart
    // there.
    FLanCCDAO->SetFieldsContainer(FieldsContainer);
    FLanCCDAO->SetFormIsSearch(true);
    setDadosRateio();
    carregaRateios();
    // The one call that may divide the shares again, because the entry's value can have changed
    // since they were made.
    setConsulta(true);
    if (FLanCCDAO->RecordCount() > 0) {
        const std::vector<int> linhas = linhasDoLado();
        if (!linhas.empty()) {
            // The manager can hold rows of the other side, so the first row overall may not be one
            // of ours.
            FLanCCDAO->SetRecNo(linhas.front());
            SetRegistro();
        }
    }
    // Handed over last, once the rows are loaded, so the entry manager does not get a manager that
    // is still being prepared.
    if (m_criouGerenciador)
        FLanDAO->SetLancamentoCC(m_lado, FLanCCDAO);
    // The entry screen waits behind the editor until it closes: its input is
    // blocked (disabling it would disable this window, its child, too).
    setWindowModality(Qt::WindowModal);
    // From here on FormCloseQuery checks the split and liberaGerenciador has a manager to release.
    m_liberado = false;
}

void TfrLanRateio::setDadosRateio()
{
    auto *empresa = qobject_cast<TEdit_Codigo_Search_QZM *>(parametro(1));
    m_empresa = empresa ? empresa->ValorInteger() : 0;
    edCODEMP->SetValorInteger(m_empresa);
    // Validated before the plan codes are read from this edit further down and in carregaRateios.
    edCODEMP->Validar();
    auto *conta = qobject_cast<TEdit_Codigo_Search_QZM *>(parametro(m_lado == 1 ? 3 : 2));
    edCODTPLA->SetValorInteger(conta ? conta->ValorInteger() : 0);
    if (edCODTPLA->ValorInteger() > 0)
        edCODTPLA->Validar();
    // The key typed on the entry screen wins over the stored one. It stays 0 for an entry that has
    // neither, and also when the text is not a number.
    qint64 chave = 0;
    if (auto *edChave = qobject_cast<QLineEdit *>(parametro(5)); edChave && !edChave->text().trimmed().isEmpty())
        chave = edChave->text().trimmed().toLongLong();
    else if (FLanDAO->Active() && !FLanDAO->IsEmpty() && !FLanDAO->FN("BDCHAVE").IsNull())
        chave = FLanDAO->FN("BDCHAVE").AsInteger();
    edCHAVE->SetValorInteger(chave);
    const int plano = edCODEMP->GetCodigoPlanoCentroCustos();
    edCODCENTRO->SetValorInteger(plano);
    if (plano > 0)
        edCODCENTRO->Validar();
    cbDEBCRE->setCurrentIndex(m_lado);
}

// Returns the record numbers of this side's rows: rows of sides debit, credit, debit give 1 and 3
// when m_lado is 0. It walks the manager's own cursor and puts it back afterwards. The numbers
// hold until a row is added or removed, so callers ask again after such a change.
std::vector<int> TfrLanRateio::linhasDoLado() const
{
    std::vector<int> linhas;
    if (!FLanCCDAO || !FLanCCDAO->Active())
        return linhas;
    ClientDataSet &ds = FLanCCDAO->DataSet();
    const int atual = ds.IsEmpty() ? 0 : ds.GetRecNo();
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN(u"BDDEBCRE").AsInteger() == m_lado)
            linhas.push_back(ds.GetRecNo());
    if (atual > 0)
        ds.SetRecNo(atual);
    return linhas;
}

// Makes sure the manager is open and, when this side has no row, fills it with the account's
// prepared split. Existing shares are left alone, since adding a proposal to them would count the
// value twice.
void TfrLanRateio::carregaRateios()
{
    if (!FLanCCDAO->Active())
        FLanCCDAO->SelectVazio();
    if (!linhasDoLado().empty())
        return;
    // No share yet: the prepared apportionment of the account, if any.
    const Currency valor = ValorLancamento();
    const int plano = edCODCENTRO->ValorInteger();
    const std::vector<RateioCentroCusto> proposta =
        FLanDAO->getPreparacaoRateio(m_empresa, edCODTPLA->ValorInteger(), valor, m_lado,
                                     edCODEMP->GetCodigoPlanoContas(), plano);
    for (const RateioCentroCusto &r : proposta) {
        FLanCCDAO->Append();
        FLanCCDAO->FN("BDCODEMP").SetAsInteger(m_empresa);
        FLanCCDAO->FN("BDCODCENTRO").SetAsInteger(r.centro);
        FLanCCDAO->FN("BDCHAVE").SetAsInteger(edCHAVE->GetValorInteger());
        // linhasDoLado finds rows by this field; without it the proposed share would not belong to
        // the side being edited.
        FLanCCDAO->FN("BDDEBCRE").SetAsInteger(m_lado);
        FLanCCDAO->FN("BDCODTPCC").SetAsInteger(r.tpcc);
        FLanCCDAO->FN("BDVALOR").SetAsCurrency(r.valor);
        FLanCCDAO->FN("BDPERCENTUAL").SetAsFloat(r.percentual);
        FLanCCDAO->Post();
    }
    // Records that the proposal was made for the present value, so the setConsulta(true) that
    // follows in SetListaObj does not divide it again.
    if (!proposta.empty())
        FLanCCDAO->setProperty(kLanRateioValorBase, QVariant::fromValue(valor.raw()));
}

// Rebuilds the list and totals. With prRecalcula it first divides the shares again if the entry's
// value has changed; the calls after a typed or deleted share pass false, so values typed by the
// user stay as they are.
void TfrLanRateio::setConsulta(bool prRecalcula)
{
    const Currency valor = ValorLancamento();
    const std::vector<int> linhas = linhasDoLado();
    ClientDataSet &ds = FLanCCDAO->DataSet();
    const int atual = ds.IsEmpty() ? 0 : ds.GetRecNo();
    if (prRecalcula && !linhas.empty()) {
        // The value the rows were divided from: the one kept when they were
        // typed or proposed here, else the stored entry's.
        const QVariant base = FLanCCDAO->property(kLanRateioValorBase);
        // Starting from the present value means that, with no kept value and no stored entry,
        // nothing is redone.
        Currency anterior = valor;
        // The value is kept as the raw integer of the Currency, so the comparison below is exact.
        if (base.isValid())
            anterior = Currency::fromRaw(base.toLongLong());
        else if (FLanDAO->Active() && !FLanDAO->IsEmpty() && FLanDAO->GetState() != sdInsertDAO)
            anterior = FLanDAO->FN("BDVALOR").AsCurrency();
        // Percentages stay and values follow: shares of 50.00 and 150.00, 25 and 75 % of 200.00,
        // become 75.00 and 225.00 at 300.00. All percentages are read first because Divide needs
        // the whole list.
        if (anterior != valor) {
            std::vector<Currency> percentuais;
            for (int n : linhas) {
                ds.SetRecNo(n);
                percentuais.push_back(uLanRateio_Percentual(ds.FN(u"BDPERCENTUAL")));
            }
            const std::vector<Currency> parcelas = rateio::Divide(valor, percentuais, rateio::ToleranciaLancamento());
            for (std::size_t i = 0; i < linhas.size(); ++i) {
                FLanCCDAO->SetRecNo(linhas[i]);
                FLanCCDAO->Edit();
                // percentuais and parcelas run in the order of linhas, so one index names the same
                // share in all three.
                FLanCCDAO->FN("BDVALOR").SetAsCurrency(parcelas[i]);
                FLanCCDAO->Post();
            }
            // Without the new base the next opening would divide again and overwrite values typed
            // in the meantime.
            FLanCCDAO->setProperty(kLanRateioValorBase, QVariant::fromValue(valor.raw()));
        }
    }

    lvRateios->clear();
    TCentros_TPCCMGR centros(nullptr, QString(), QString());
    centros.SetConnection(&FLanCCDAO->GetConnection());
    Currency totalValor;
    std::vector<Currency> valores;
    for (int n : linhas) {
        ds.SetRecNo(n);
        valores.push_back(ds.FN(u"BDVALOR").AsCurrency());
    }
    // The list shows the shares as they will be kept: the last absorbs a
    // difference within the tolerance.
    std::vector<Currency> mostrados = valores;
    // Works on a copy, so the rows keep their values until FormCloseQuery writes the difference.
    rateio::FechaRateio(valor, mostrados, rateio::ToleranciaLancamento());
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        ds.SetRecNo(linhas[i]);
        const int tpcc = int(ds.FN(u"BDCODTPCC").AsInteger());
        auto *item = new QTreeWidgetItem(lvRateios);
        item->setText(0, QString::number(tpcc));
        if (centros.getConta(edCODCENTRO->ValorInteger(), tpcc))
            item->setText(1, centros.GetNOMTPCC());
        item->setText(2, TNumeric_QZM::GetValorToStr(mostrados[i]));
        item->setText(3, TNumeric_QZM::GetValorToStr(rateio::Percentual(valor, mostrados[i])));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        totalValor += mostrados[i];
    }
    edTotalVlr->SetValor(totalValor);
    // Taken from the total value and not by adding the rows: three shares of 100.00 in 300.00 show
    // 33.33 % each, which would add up to 99.99, while the total is 100 %.
    edTotalPerc->SetValor(rateio::Percentual(valor, totalValor));
    // Returns to the row that was current, provided the dataset still has that many rows.
    if (atual > 0 && atual <= ds.RecordCount())
        ds.SetRecNo(atual);
}

// Shows the row under the cursor, which the caller has positioned through localiza or
// linhasDoLado. A row of the other side is ignored. The percentage is worked out from the value,
// so it fits the entry's present value.
void TfrLanRateio::SetRegistro()
{
    if (!FLanCCDAO || !FLanCCDAO->Active() || FLanCCDAO->IsEmpty())
        return;
    const TLancamentoCentroCusto linha = TLancamentoCentroCusto::Le(*FLanCCDAO);
    if (linha.lado != m_lado)
        return;
    edCODTPCC->SetValorInteger(linha.codTpcc);
    edCODTPCC->Validar();
    edVALOR->SetValor(linha.valor);
    edPERCENTUAL->SetValor(rateio::Percentual(ValorLancamento(), linha.valor));
}

// Leaves the cursor on the side's last share, so a caller that needs a certain row has to position
// it again.
Currency TfrLanRateio::getValTotCC() const
{
    Currency total;
    ClientDataSet &ds = FLanCCDAO->DataSet();
    for (int n : linhasDoLado()) {
        ds.SetRecNo(n);
        total += ds.FN(u"BDVALOR").AsCurrency();
    }
    return total;
}

// On success the cursor stays on the share found, and SetRegistro, GravaLinha and ExcluiLinha work
// on that row. On failure it may have moved to another share of the side, so the current row must
// not be used.
bool TfrLanRateio::localiza(int tpcc)
{
    for (int n : linhasDoLado()) {
        FLanCCDAO->SetRecNo(n);
        if (FLanCCDAO->FN("BDCODTPCC").AsInteger() == tpcc)
            return true;
    }
    return false;
}

// Adds up the shares of the other centres and, for a new centre, proposes what is left: 150.00 of
// 200.00 is 75 %, so 25 is offered. When the others already exceed the value the proposal is 0 and
// not negative. A centre that has a share gets the percentage of the value in edVALOR. The cursor
// is moved along the way.
Currency TfrLanRateio::getPercentual() const
{
    const Currency valor = ValorLancamento();
    const int tpcc = edCODTPCC->ValorInteger();
    bool existente = false;
    Currency outros;
    ClientDataSet &ds = FLanCCDAO->DataSet();
    for (int n : linhasDoLado()) {
        ds.SetRecNo(n);
        if (ds.FN(u"BDCODTPCC").AsInteger() == tpcc)
            existente = true;
        else
            outros += ds.FN(u"BDVALOR").AsCurrency();
    }
    if (!existente) {
        // A new share: what is still free.
        const Currency livre = Currency::fromUnits(100) - rateio::Percentual(valor, outros);
        return livre < Currency() ? Currency() : livre;
    }
    return rateio::Percentual(valor, edVALOR->GetValor());
}

// Turns the percentage edit into an amount, 25 % of 200.00 being 50.00; a blank or zero percentage
// gives zero.
Currency TfrLanRateio::getValorCalculado() const
{
    const Currency perc = edPERCENTUAL->GetValor();
    if (perc.isZero())
        return Currency();
    return rateio::Parcela(ValorLancamento(), perc);
}

void TfrLanRateio::edCODTPCCEnter()
{
    // Confirmation stays off until edPERCENTUALEnter has worked out a proposal for the centre
    // being chosen.
    spOK->setEnabled(false);
    setConsulta(false);
}

// A centre that already has a share brings it up for changing; a new one clears the value left
// from the previous share. With no code typed the edits stay as they are.
void TfrLanRateio::edCODTPCCExit()
{
    const int tpcc = edCODTPCC->ValorInteger();
    if (tpcc <= 0)
        return;
    if (localiza(tpcc))
        SetRegistro();
    else
        edVALOR->SetValor(Currency());
}

void TfrLanRateio::edPERCENTUALEnter()
{
    spOK->setEnabled(true);
    // Asked before getPercentual, which moves the cursor. The percentage then has to be in its
    // edit before getValorCalculado reads it; a stored share keeps its own value.
    const bool nova = !localiza(edCODTPCC->ValorInteger());
    edPERCENTUAL->SetValor(getPercentual());
    if (nova)
        edVALOR->SetValor(getValorCalculado());
    edPERCENTUAL->selectAll();
}

// Leaving the percentage replaces the value, so an amount that differs from the percentage is
// typed afterwards.
void TfrLanRateio::edPERCENTUALExit() { edVALOR->SetValor(getValorCalculado()); }

void TfrLanRateio::lvRateiosDblClick()
{
    QTreeWidgetItem *item = lvRateios->currentItem();
    if (!item)
        return;
    // The code is copied before the focus moves: entering edCODTPCC rebuilds the list, which
    // deletes this item.
    edCODTPCC->SetValorInteger(item->text(0).toInt());
    edCODTPCC->setFocus(Qt::OtherFocusReason);
    // Called directly because the focus is entering the edit, not leaving it, and the share should
    // appear at once.
    edCODTPCCExit();
}

// Stores the share in the edits and returns whether it did. It needs a valid centre and a value or
// percentage other than zero. A centre has one row per side: a second entry for it changes the
// existing row instead of adding one.
bool TfrLanRateio::GravaLinha()
{
    const int tpcc = edCODTPCC->ValorInteger();
    const Currency v = edVALOR->GetValor();
    if (tpcc <= 0 || (v.isZero() && edPERCENTUAL->GetValor().isZero()))
        return false;
    if (!edCODTPCC->Validar())
        return false;
    // Edit acts on the row localiza has just found, so nothing that moves the cursor may come
    // between the two.
    if (localiza(tpcc)) {
        FLanCCDAO->Edit();
    } else {
        FLanCCDAO->Append();
        FLanCCDAO->FN("BDCODEMP").SetAsInteger(m_empresa);
        FLanCCDAO->FN("BDCODCENTRO").SetAsInteger(edCODCENTRO->ValorInteger());
        FLanCCDAO->FN("BDCHAVE").SetAsInteger(edCHAVE->GetValorInteger());
        FLanCCDAO->FN("BDDEBCRE").SetAsInteger(m_lado);
        FLanCCDAO->FN("BDCODTPCC").SetAsInteger(tpcc);
    }
    FLanCCDAO->FN("BDVALOR").SetAsCurrency(v);
    // Derived from the value stored beside it, so a value typed over the proposal keeps its
    // proportion when the entry's value changes later.
    FLanCCDAO->FN("BDPERCENTUAL").SetAsFloat(rateio::Percentual(ValorLancamento(), v).toDouble());
    FLanCCDAO->Post();
    FLanCCDAO->setProperty(kLanRateioValorBase, QVariant::fromValue(ValorLancamento().raw()));
    // With the centre cleared, the GravaLinha call made on closing finds nothing to store and does
    // not write the share twice.
    edCODTPCC->clear();
    pnNOMTPCC->clear();
    edPERCENTUAL->SetValor(Currency());
    edVALOR->SetValor(Currency());
    setConsulta(false);
    return true;
}

// Removes the share of the centre typed in the edit, whatever row is selected in the list, and
// asks nothing; the question belongs to spExcluirClick. An unknown centre leaves everything as it
// is.
void TfrLanRateio::ExcluiLinha()
{
    if (!localiza(edCODTPCC->ValorInteger()))
        return;
    FLanCCDAO->Delete(true, true);
    edCODTPCC->clear();
    pnNOMTPCC->clear();
    edPERCENTUAL->SetValor(Currency());
    edVALOR->SetValor(Currency());
    setConsulta(false);
}

void TfrLanRateio::spOKClick()
{
    // When nothing was stored the focus stays where it is, so the user can complete the share.
    if (GravaLinha())
        edCODTPCC->setFocus(Qt::OtherFocusReason);
}

void TfrLanRateio::spExcluirClick()
{
    if (MessageDlgQZM(QStringLiteral("Confirma a exclusão do registro?"), mtConfirmation, mbYesNo) == mrYes)
        ExcluiLinha();
}

void TfrLanRateio::spUltimoRegistroClick()
{
    // Ends the share being typed: kept when it makes one.
    GravaLinha();
}

bool TfrLanRateio::eventFilter(QObject *watched, QEvent *event)
{
    // Focus can arrive before SetListaObj has bound a manager, and the handlers use it without
    // testing. The event still goes on to the base filter.
    if (event->type() == QEvent::FocusIn && FLanCCDAO) {
        if (watched == edCODTPCC)
            edCODTPCCEnter();
        else if (watched == edPERCENTUAL)
            edPERCENTUALEnter();
    }
    return TfrCadastro_Padrao_QZM::eventFilter(watched, event);
}

// Decides whether the window may close. A split within the tolerance closes, with the last share
// taking the difference; one that has value but does not reach the entry's is refused; an empty
// one depends on the company and the account.
void TfrLanRateio::FormCloseQuery(bool &canClose)
{
    if (m_liberado || !FLanCCDAO) {
        TfrCadastro_Padrao_QZM::FormCloseQuery(canClose);
        return;
    }
    // Stores a share still in the edits so that it counts below. The rows are listed afterwards,
    // because this may add one.
    spUltimoRegistroClick();
    const Currency valor = ValorLancamento();
    const std::vector<int> linhas = linhasDoLado();
    std::vector<Currency> parcelas;
    ClientDataSet &ds = FLanCCDAO->DataSet();
    for (int n : linhas) {
        ds.SetRecNo(n);
        parcelas.push_back(ds.FN(u"BDVALOR").AsCurrency());
    }
    // FechaRateio changes parcelas in place; the copy shows whether the last share was adjusted
    // and gives the untouched total further down.
    const std::vector<Currency> antes = parcelas;
    if (!parcelas.empty() && rateio::FechaRateio(valor, parcelas, rateio::ToleranciaLancamento())) {
        // With 33.33 three times in 100.00 and a tolerance that covers the missing cent, the last
        // share is stored as 33.34 with its percentage worked out anew. An exact split writes no
        // row.
        if (parcelas.back() != antes.back()) {
            FLanCCDAO->SetRecNo(linhas.back());
            FLanCCDAO->Edit();
            FLanCCDAO->FN("BDVALOR").SetAsCurrency(parcelas.back());
            FLanCCDAO->FN("BDPERCENTUAL").SetAsFloat(rateio::Percentual(valor, parcelas.back()).toDouble());
            FLanCCDAO->Post();
        }
        FLanCCDAO->setProperty(kLanRateioValorBase, QVariant::fromValue(valor.raw()));
        TfrCadastro_Padrao_QZM::FormCloseQuery(canClose);
        return;
    }
    Currency total;
    for (const Currency &c : antes)
        total += c;
    // Reached when there are no shares or they do not close. A total other than zero is an
    // unfinished split and is refused without asking about the company.
    bool recusa = !total.isZero();
    if (!recusa) {
        // Nothing apportioned: refused only where the company requires the
        // apportionment of this account.
        const bool exige = uLanRateio_Verdadeiro(TEmpresasMGR::GetRetornaCampoEmpresa(FLanCCDAO, m_empresa,
                                                                                      QStringLiteral("BDABRIRRATEIO")));
        if (exige) {
            const int plano = edCODEMP->GetCodigoPlanoContas();
            const int conta = edCODTPLA->ValorInteger();
            // The account is refused when it is marked for apportionment and its BDPARTICIPANTE is
            // 0; a field that is empty or not a number also reads as 0.
            recusa = uLanRateio_Verdadeiro(
                         TContasPlanosMGR::GetCampoConta(FLanCCDAO, plano, conta, QStringLiteral("BDCTARATEIO"))) &&
                     TContasPlanosMGR::GetCampoConta(FLanCCDAO, plano, conta, QStringLiteral("BDPARTICIPANTE")).toInt() == 0;
        }
    }
    if (recusa) {
        MessageDlgQZM(MensagemNaoFechou(), mtInformation, mbOK);
        canClose = false;
        edCODTPCC->setFocus(Qt::OtherFocusReason);
        return;
    }
    TfrCadastro_Padrao_QZM::FormCloseQuery(canClose);
}

void TfrLanRateio::FormClose()
{
    TfrCadastro_Padrao_QZM::FormClose();
    liberaGerenciador();
}

// Undoes the binding made in SetListaObj. The flag makes a second call do nothing and sends later
// close queries straight to the base form. The manager is kept, since the entry still needs its
// shares.
void TfrLanRateio::liberaGerenciador()
{
    if (m_liberado)
        return;
    m_liberado = true;
    if (FLanCCDAO) {
        FLanCCDAO->SetFormIsSearch(false);
        FLanCCDAO->SetFieldsContainer(nullptr);
    }
    setWindowModality(Qt::NonModal);
}

void uLanRateio_Initialization() { RegisterClass<TfrLanRateio>(QStringLiteral("TfrLanRateio")); }
void uLanRateio_Finalization() { UnRegisterClass(QStringLiteral("TfrLanRateio")); }

} // namespace zorv
