/*
 * Edits the accounting entry of one partner's profit distribution: the accounts, participants,
 * history, document and complement of the current row of a dataset owned by the caller.
 * SetListaObj receives the parameters and fills the controls from the row, falling back on the
 * partner's register. While the user types, an account decides whether its participant can be
 * filled. ExecutarProcesso refuses the confirmation as long as Inconsistencias finds something,
 * and ProcessoConfirma writes the codes and texts back to the same row. The amounts are only
 * shown. The owner window is kept disabled while the dialog is open, so that the row stays the
 * current one.
 */
#include "period_end/uLancamentoDistribuicaoLucros.h"

#include "period_end/DadosLancamentoDistribuicao.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TEdit_String_Complemento_ZorvantA.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace zorv {

namespace {

// A column the dataset does not have and a null both read as 0, so callers can treat 0 as "nothing
// on the row".
int lancDistInteiro(const ClientDataSet &ds, const char *campo)
{
    if (ds.FieldIndex(QString::fromLatin1(campo)) < 0)
        return 0;
    const Field f = ds.FN(campo);
    return f.IsNull() ? 0 : int(f.AsInteger());
}

// The same tolerance for amounts: a missing column or a null gives a zero Currency.
Currency lancDistValor(const ClientDataSet &ds, const char *campo)
{
    if (ds.FieldIndex(QString::fromLatin1(campo)) < 0)
        return Currency();
    const Field f = ds.FN(campo);
    return f.IsNull() ? Currency() : f.AsCurrency();
}

// The row's override when it has one, else the register's code.
int lancDistPrimeiro(int linha, int cadastro) { return linha > 0 ? linha : cadastro; }

// Fills a code edit and looks it up: a 0 leaves it empty (and looked up).
void lancDistPoeCodigo(TEdit_Codigo_Search_QZM *ed, int codigo)
{
    // Negative codes are brought to 0 as well. The lookup runs even for 0, so the edit's state and
    // description do not stay behind from an earlier code.
    ed->SetValorInteger(codigo > 0 ? codigo : 0);
    ed->Validar();
}

// Two filled accounts (or participants) are the same code; blanks never
// clash with each other, there is nothing posted on them.
bool lancDistContasIguais(const TEdit_Codigo_Search_QZM *a, const TEdit_Codigo_Search_QZM *b)
{
    // Testing one side for a positive code is enough, since equality then makes the other positive
    // too.
    return a->ValorInteger() > 0 && a->ValorInteger() == b->ValorInteger();
}

// Here two blanks do count as equal. Account 50 on both sides with no participants is therefore a
// clash, while account 50 with participants 3 and 4 is not.
bool lancDistParticipantesIguais(const TEdit_Codigo_Search_QZM *a, const TEdit_Codigo_Search_QZM *b)
{
    return a->ValorInteger() == b->ValorInteger();
}

} // namespace

TfrLancamentoDistribuicaoLucros::TfrLancamentoDistribuicaoLucros(QWidget *parent)
    : TfrDadosComplementaresPadrao(parent), FDono(parent)
{
    setObjectName(QStringLiteral("frLancamentoDistribuicaoLucros"));
    setWindowTitle(QStringLiteral("Lançamento de distribuição de lucros"));
    resize(720, 470);

    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(12, 12, 12, 8);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    QWidget *p = pnCadastro_Padrao;

    auto rotulo = [p](const char *nome, const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, p);
        l->setObjectName(QString::fromLatin1(nome));
        l->setBuddy(buddy);
        return l;
    };
    // Builds a code edit together with its description panel. The accounts, the partner and the
    // history take the company edit as master; the participants have none, and neither does the
    // company itself.
    auto codigo = [p](const char *nome, TTipoCodigo tipo, int digitos, TEdit_Codigo_Search_QZM *master) {
        auto *e = new TEdit_Codigo_Search_ZorvantA(p);
        e->setObjectName(QString::fromLatin1(nome));
        e->SetTypeCodeZorvantA(tipo);
        e->SetDigitos(digitos);
        if (master)
            e->SetEditMaster(master);
        e->SetAceitaRetornoNulo(true);
        e->setFixedWidth(90);
        e->setAlignment(Qt::AlignRight);
        // The panel's name swaps the two-letter prefix of the edit: "edDebito" gives "pnDebito".
        e->SetPainelDescricao(novoPainelNome(p, (QByteArray("pn") + QByteArray(nome).mid(2)).constData()));
        return e;
    };
    // Amount edits are created disabled: they show what the row holds, and ProcessoConfirma does
    // not store them.
    auto valor = [p](const char *nome) {
        auto *e = new TEdit_Numerico_Padrao_QZM(p);
        e->setObjectName(QString::fromLatin1(nome));
        e->SetDigitosDecimais(2);
        e->SetAceitaNegativo(true);
        e->setFixedWidth(110);
        e->setEnabled(false);
        return e;
    };
    // One row: label, code edit, its name panel and, when given, "Valor:" and the value.
    int linha = 0;
    // Takes linha by reference and moves it on after each call, so the order of the calls is the
    // order on the screen.
    auto poeLinha = [&](QLabel *l, TEdit_Codigo_Search_QZM *e, TEdit_Numerico_Padrao_QZM *v, const char *nomeRotuloValor) {
        g->addWidget(l, linha, 0);
        g->addWidget(e, linha, 1);
        g->addWidget(e->PainelDescricao(), linha, 2);
        if (v) {
            g->addWidget(rotulo(nomeRotuloValor, QStringLiteral("Valor:"), v), linha, 3);
            g->addWidget(v, linha, 4);
        }
        ++linha;
    };

    edCODEMP = codigo("edCODEMP", tcEmpresas, 9, nullptr);
    edCODEMP->setEnabled(false);
    poeLinha(rotulo("lbCODEMP", QStringLiteral(" Empresa:"), edCODEMP), edCODEMP, nullptr, nullptr);
    edCODSOC = codigo("edCODSOC", tcSocio, 9, edCODEMP);
    edCODSOC->setEnabled(false);
    poeLinha(rotulo("lbCODSOC", QStringLiteral("Sócio:"), edCODSOC), edCODSOC, nullptr, nullptr);

    dtDATA = new TEdit_Date_Padrao_QZM(tdData, p);
    dtDATA->setObjectName(QStringLiteral("dtDATA"));
    dtDATA->setFixedWidth(96);
    dtDATA->setEnabled(false);
    edDebito = codigo("edDebito", tcContasPlanoContasAnalitica, 10, edCODEMP);
    edVALOR = valor("edVALOR");
    {
        // The date sits at the left of the debit account.
        auto *lbData = rotulo("lbDATA", QStringLiteral("Data:"), dtDATA);
        // The date shares the debit row, in the columns after the amount. It has to be placed
        // before the poeLinha call below, which moves linha on.
        g->addWidget(lbData, linha, 5);
        g->addWidget(dtDATA, linha, 6);
    }
    poeLinha(rotulo("lbDebito", QStringLiteral("Débito:"), edDebito), edDebito, edVALOR, "lbVALOR");
    edCODTERCEIROD = codigo("edCODTERCEIROD", tcParticipante, 9, nullptr);
    lbCODTERCEIROD = rotulo("lbCODTERCEIROD", QStringLiteral("Participante (débito):"), edCODTERCEIROD);
    poeLinha(lbCODTERCEIROD, edCODTERCEIROD, nullptr, nullptr);

    edCodIRRFCred = codigo("edCodIRRFCred", tcContasPlanoContasAnalitica, 10, edCODEMP);
    edValorCodIRRFCred = valor("edValorCodIRRFCred");
    poeLinha(rotulo("lbCodIRRFCred", QStringLiteral("IRRF (crédito):"), edCodIRRFCred), edCodIRRFCred,
             edValorCodIRRFCred, "lbValorCodIRRFCred");
    edCodIRSocAtivo = codigo("edCodIRSocAtivo", tcContasPlanoContasAnalitica, 10, edCODEMP);
    edValorCodIRSocAtivo = valor("edValorCodIRSocAtivo");
    poeLinha(rotulo("lbCodIRSocAtivo", QStringLiteral("IR a compensar do sócio (ativo):"), edCodIRSocAtivo),
             edCodIRSocAtivo, edValorCodIRSocAtivo, "lbValorCodIRSocAtivo");

    edCreditoConv = codigo("edCreditoConv", tcContasPlanoContasAnalitica, 10, edCODEMP);
    edValorConv = valor("edValorConv");
    poeLinha(rotulo("lbCreditoConv", QStringLiteral("Convênios (crédito):"), edCreditoConv), edCreditoConv,
             edValorConv, "lbValorConv");
    edCODTERCEIROConv = codigo("edCODTERCEIROConv", tcParticipante, 9, nullptr);
    lbCODTERCEIROConv = rotulo("lbCODTERCEIROConv", QStringLiteral("Participante (crédito):"), edCODTERCEIROConv);
    poeLinha(lbCODTERCEIROConv, edCODTERCEIROConv, nullptr, nullptr);

    edCredito = codigo("edCredito", tcContasPlanoContasAnalitica, 10, edCODEMP);
    edValorLiq = valor("edValorLiq");
    poeLinha(rotulo("lbCredito", QStringLiteral("Líquido (crédito)"), edCredito), edCredito, edValorLiq, "lbValorLiq");
    edCODTERCEIROC = codigo("edCODTERCEIROC", tcParticipante, 9, nullptr);
    lbCODTERCEIROC = rotulo("lbCODTERCEIROC", QStringLiteral("Participante (crédito):"), edCODTERCEIROC);
    poeLinha(lbCODTERCEIROC, edCODTERCEIROC, nullptr, nullptr);

    edCODTPHI = codigo("edCODTPHI", tcHistPlanoHistoricos, 6, edCODEMP);
    poeLinha(rotulo("lbCODTPHI", QStringLiteral("Histórico:"), edCODTPHI), edCODTPHI, nullptr, nullptr);

    edDCTO = new TEdit_String_Padrao(p);
    edDCTO->setObjectName(QStringLiteral("edDCTO"));
    edDCTO->setMaxLength(15);
    edDCTO->setFixedWidth(140);
    g->addWidget(rotulo("lbDCTO", QStringLiteral("Documento:"), edDCTO), linha, 0);
    g->addWidget(edDCTO, linha, 1, 1, 2, Qt::AlignLeft);
    ++linha;
    edCOMPL = new TEdit_String_Complemento_ZorvantA(p);
    edCOMPL->setObjectName(QStringLiteral("edCOMPL"));
    edCOMPL->setMaxLength(200);
    g->addWidget(rotulo("lbCOMPL", QStringLiteral("Complemento:"), edCOMPL), linha, 0);
    g->addWidget(edCOMPL, linha, 1, 1, 6);
    ++linha;
    g->setColumnStretch(2, 1);
    // The first row after the last control takes the spare height, which keeps the rows together
    // at the top.
    g->setRowStretch(linha, 1);

    // A change made by the user passes true: a participant the new account does not ask for is
    // emptied, not just disabled. The tax accounts are not connected because they have no
    // participant.
    for (TEdit_Codigo_Search_ZorvantA *conta : {edDebito, edCredito, edCreditoConv})
        connect(conta, &TEdit_Codigo_Search_QZM::validated, this, [this, conta](bool) { AtualizaParticipante(conta, true); });
    edCODTPHI->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCODTPHIAfterSearch(); };
    connect(edCOMPL, &TEdit_String_Padrao::OnExit, this, [this](TExitKind how) { edCOMPLExit(how); });

    // The complement's variables.
    FVariaveis.Add(QStringLiteral("D"), edDebito);
    // The variables read the edits when the text is substituted, not now, so they give the values
    // of that moment.
    FVariaveis.Add(QStringLiteral("C"), edCredito);
    // Month and year cut out of the formatted date: 15/03/2024 gives "03/2024". An invalid date
    // gives an empty text.
    FVariaveis.Add(QStringLiteral("M"), dtDATA, [this](const TEditComplementoItem &) {
        const QDate d = dtDATA->GetData();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")).mid(3, 7) : QString();
    });
    // The month before the date: 10/01/2024 gives "12/2023". Qt falls back to the last valid day
    // when the earlier month is shorter, so 31/03/2024 still gives "02/2024".
    FVariaveis.Add(QStringLiteral("N"), dtDATA, [this](const TEditComplementoItem &) {
        const QDate d = dtDATA->GetData();
        return d.isValid() ? d.addMonths(-1).toString(QStringLiteral("MM/yyyy")) : QString();
    });
    const auto data = [this](const TEditComplementoItem &) {
        const QDate d = dtDATA->GetData();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    // Both variables give the same full date, as this dialog has one date and no period.
    FVariaveis.Add(QStringLiteral("F"), dtDATA, data);
    FVariaveis.Add(QStringLiteral("T"), dtDATA, data);
    FVariaveis.Add(QStringLiteral("AD"), edDebito, [this](const TEditComplementoItem &) { return abreviatura(edDebito); });
    FVariaveis.Add(QStringLiteral("AC"), edCredito, [this](const TEditComplementoItem &) { return abreviatura(edCredito); });
    FVariaveis.Add(QStringLiteral("DC"), edDCTO);
    FVariaveis.Add(QStringLiteral("PD"), edCODTERCEIROD);
    FVariaveis.Add(QStringLiteral("PC"), edCODTERCEIROC);
    // Taken from the record the participant's lookup found, so it depends on the edit having been
    // validated.
    FVariaveis.Add(QStringLiteral("CNPJCPF_PD"), edCODTERCEIROD, [this](const TEditComplementoItem &) {
        return edCODTERCEIROD->Campo(QStringLiteral("BDCGCTER")).toString().trimmed();
    });
    FVariaveis.Add(QStringLiteral("CNPJCPF_PC"), edCODTERCEIROC, [this](const TEditComplementoItem &) {
        return edCODTERCEIROC->Campo(QStringLiteral("BDCGCTER")).toString().trimmed();
    });
}

TfrLancamentoDistribuicaoLucros::~TfrLancamentoDistribuicaoLucros()
{
    // Covers a dialog destroyed without passing through FormClose; enabling an owner that is
    // already enabled changes nothing.
    if (FDono)
        FDono->setEnabled(true);
}

void TfrLancamentoDistribuicaoLucros::FormShow()
{
    TfrDadosComplementaresPadrao::FormShow();
    // The row being edited must not move under the dialog. Only now is the
    // dialog a window of its own, which stays enabled while its owner is not.
    if (FDono && FDono->isEnabled()) {
        // The order matters: Qt passes a disabled state down to child widgets, so the dialog
        // enables itself after its owner was disabled.
        FDono->setEnabled(false);
        setEnabled(true);
    }
}

void TfrLancamentoDistribuicaoLucros::FormClose()
{
    // The owner is enabled before the base class closes the dialog, because a disabled window
    // could not take the focus back.
    if (FDono)
        FDono->setEnabled(true);
    TfrDadosComplementaresPadrao::FormClose();
}

// The account lookups depend on this plan, so they make sense only after the company edit has been
// filled.
int TfrLancamentoDistribuicaoLucros::planoContas() { return edCODEMP->GetCodigoPlanoContas(); }

QString TfrLancamentoDistribuicaoLucros::abreviatura(const TEdit_Codigo_Search_QZM *conta)
{
    // A blank account gives an empty text without a lookup.
    if (conta->Codigo().trimmed().isEmpty())
        return QString();
    return TContasPlanosMGR::GetCampoConta(this, planoContas(), conta->ValorInteger(), QStringLiteral("BDAPECTA"))
        .toString()
        .trimmed();
}

// Reads the parameters by position: company, partner rows, distribution account and the receipt's
// date edit. A shorter list is accepted, and what is missing counts as 0 or null.
void TfrLancamentoDistribuicaoLucros::SetListaObj(const TListaObj &lista)
{
    TfrDadosComplementaresPadrao::SetListaObj(lista);
    const int empresa = lista.Count() > 0 ? int(lista.Integer(0)) : 0;
    // The pointer is kept after this call and used again by ProcessoConfirma, so the rows have to
    // stay alive and on the same record until the dialog is confirmed.
    FSocios = lista.Count() > 1 ? lista.As<TDAOFactory>(1) : nullptr;
    const int contaDistribuicao = lista.Count() > 2 ? int(lista.Integer(2)) : 0;
    auto *edRecibo = lista.Count() > 3 ? lista.As<TEdit_Date_Padrao_QZM>(3) : nullptr;

    // The company goes in first because the account, partner and history edits depend on it, and
    // planoContas takes the plan from it.
    lancDistPoeCodigo(edCODEMP, empresa);
    if (edRecibo)
        dtDATA->SetData(edRecibo->GetData());
    // Without rows, or with an empty or closed dataset below, the dialog keeps just the company
    // and the date.
    if (!FSocios)
        return;
    ClientDataSet &ds = FSocios->DataSet();
    if (!ds.Active() || ds.RecordCount() == 0)
        return;
    const int socio = lancDistInteiro(ds, "BDCODSOC");
    Connection *c = Connection::defaultConnection();
    // Without a connection the register stays at its defaults, and the codes come from the row and
    // the parameters.
    const TCadastroSocioLancamento cad =
        c ? LerCadastroSocioLancamento(*c, empresa, socio) : TCadastroSocioLancamento();

    lancDistPoeCodigo(edCODSOC, socio);
    // The row wins over the parameter: with a distribution account of 310, a row holding 45 gives
    // 45 and a row holding 0 or null gives 310. Each account is set before its participant,
    // because the handler of a validated account may empty that participant.
    lancDistPoeCodigo(edDebito, lancDistPrimeiro(lancDistInteiro(ds, "BDDEBITO"), contaDistribuicao));
    // The debit participant comes from the row alone; the register supplies one only for the two
    // credit sides.
    lancDistPoeCodigo(edCODTERCEIROD, lancDistInteiro(ds, "BDTERDEB"));
    lancDistPoeCodigo(edCredito, lancDistPrimeiro(lancDistInteiro(ds, "BDCREDITO"), cad.conta));
    lancDistPoeCodigo(edCODTERCEIROC, lancDistPrimeiro(lancDistInteiro(ds, "BDTERCRE"), cad.terceiro));
    lancDistPoeCodigo(edCreditoConv, lancDistPrimeiro(lancDistInteiro(ds, "BDCREDITOCONV"), cad.contaConvenio));
    lancDistPoeCodigo(edCODTERCEIROConv,
                      lancDistPrimeiro(lancDistInteiro(ds, "BDTERCRECONV"), cad.terceiroConvenio));
    lancDistPoeCodigo(edCodIRRFCred, lancDistPrimeiro(lancDistInteiro(ds, "bdCodIRRFCred"), cad.irRetido));
    lancDistPoeCodigo(edCodIRSocAtivo, lancDistPrimeiro(lancDistInteiro(ds, "bdCodIRSocAtivo"), cad.irACompensar));
    lancDistPoeCodigo(edCODTPHI, lancDistInteiro(ds, "BDHISTORICO"));
    // The amounts are taken as they are on the row; nothing is calculated or added up here.
    edVALOR->SetValor(lancDistValor(ds, "BDMOVIMENTO"));
    edValorLiq->SetValor(lancDistValor(ds, "BDLIQUIDO"));
    edValorConv->SetValor(lancDistValor(ds, "BDCONVENIO"));
    edValorCodIRRFCred->SetValor(lancDistValor(ds, "BDIRRF"));
    edValorCodIRSocAtivo->SetValor(lancDistValor(ds, "BDIRRFANT"));
    edDCTO->setText(ds.FieldIndex(QStringLiteral("BDDCTO")) >= 0 ? ds.FN("BDDCTO").AsString() : QString());
    // Only a null or missing complement gets the default text. One stored as an empty, non-null
    // text is shown as it is.
    const bool semComplemento =
        ds.FieldIndex(QStringLiteral("BDCOMPL")) < 0 || ds.FN("BDCOMPL").IsNull();
    const QString nome = ds.FieldIndex(QStringLiteral("BDNOMSOC")) >= 0 ? ds.FN("BDNOMSOC").AsString().trimmed()
                                                                        : QString();
    edCOMPL->setText(semComplemento ? QStringLiteral("Recibo de distribuição de lucros para ") + nome
                                    : ds.FN("BDCOMPL").AsString());
    // What was loaded stays: a participant is only enabled or not here.
    for (TEdit_Codigo_Search_ZorvantA *conta : {edDebito, edCredito, edCreditoConv})
        AtualizaParticipante(conta, false);
}

// Ties each account to its participant. A null result means the account has none, and
// AtualizaParticipante then does nothing; rotuloParticipanteDe has to cover the same three
// accounts.
TEdit_Codigo_Search_ZorvantA *TfrLancamentoDistribuicaoLucros::participanteDe(TEdit_Codigo_Search_ZorvantA *conta) const
{
    if (conta == edDebito)
        return edCODTERCEIROD;
    if (conta == edCredito)
        return edCODTERCEIROC;
    if (conta == edCreditoConv)
        return edCODTERCEIROConv;
    return nullptr;
}

QLabel *TfrLancamentoDistribuicaoLucros::rotuloParticipanteDe(TEdit_Codigo_Search_ZorvantA *conta) const
{
    if (conta == edDebito)
        return lbCODTERCEIROD;
    if (conta == edCredito)
        return lbCODTERCEIROC;
    if (conta == edCreditoConv)
        return lbCODTERCEIROConv;
    return nullptr;
}

// Enables the participant and its label only when the chart of accounts marks the account as
// having one. Inconsistencias relies on this enabled state to know which participants are
// required.
void TfrLancamentoDistribuicaoLucros::AtualizaParticipante(TEdit_Codigo_Search_ZorvantA *conta, bool limpa)
{
    TEdit_Codigo_Search_ZorvantA *participante = participanteDe(conta);
    if (!participante)
        return;
    // A blank account asks for no participant, and the chart is not consulted for it.
    bool pede = false;
    if (conta->ValorInteger() > 0)
        pede = TContasPlanosMGR::GetCampoConta(this, planoContas(), conta->ValorInteger(),
                                               QStringLiteral("BDPARTICIPANTE"))
                   .toInt()
            > 0;
    participante->setEnabled(pede);
    if (QLabel *l = rotuloParticipanteDe(conta))
        l->setEnabled(pede);
    // Emptying the field keeps a hidden leftover from being stored, since ProcessoConfirma writes
    // disabled participants too. While loading, limpa is false and the row's code is kept.
    if (!pede && limpa && !participante->IsBlank())
        participante->SetCodigo(QString());
}

void TfrLancamentoDistribuicaoLucros::edCODTPHIAfterSearch()
{
    // A history whose description has an asterisk replaces the whole complement, text already
    // typed included. A description without one leaves the complement alone.
    const QString descricao = edCODTPHI->Campo(QStringLiteral("BDNOME")).toString();
    if (descricao.contains(QLatin1Char('*')))
        edCOMPL->setText(descricao);
}

void TfrLancamentoDistribuicaoLucros::edCOMPLExit(TExitKind how)
{
    // Going back to an earlier field neither substitutes the variables nor confirms.
    if (!isForwardExit(how))
        return;
    // The user sees the final text before it is stored; from here on the field holds the values
    // and no longer the variables.
    edCOMPL->setText(ComplementoSubstituido());
    // From the event loop: the focus change that left the field ends first.
    QTimer::singleShot(0, this, [this] {
        // Confirms only if the focus really left: when something brought it back in the meantime,
        // the user is still editing. The timer is bound to this dialog, so it does not fire after
        // the dialog is destroyed.
        if (!edCOMPL->hasFocus())
            spConfirmarClick();
    });
}

QString TfrLancamentoDistribuicaoLucros::ComplementoSubstituido() const { return FVariaveis.Substituir(edCOMPL->text()); }

QString TfrLancamentoDistribuicaoLucros::CabecalhoInconsistencia()
{
    return QStringLiteral("Inconsistência nos dados digitados. Verifique o(s) seguinte(s) item(s):");
}

// Returns the findings as text lines, empty when the entry can be confirmed, and gives through
// foco the control to go to. It shows nothing and changes no field itself.
QStringList TfrLancamentoDistribuicaoLucros::Inconsistencias(QWidget **foco)
{
    QStringList linhas;
    QWidget *ultimo = nullptr;
    auto add = [&](const QString &texto, QWidget *controle) {
        linhas << QStringLiteral("> ") + texto;
        // Each finding replaces the one before, so the focus goes to the last: a blank debit
        // account together with a missing history and complement leads to edCODTPHI.
        ultimo = controle;
    };

    // The accounts: the first finding of the chain only.
    const bool convenioComValor = edValorConv->GetValor() > Currency();
    // A lambda, so that a return ends the chain at its first finding while the participant and
    // history checks below still run.
    const auto cadeia = [&]() {
        if (edDebito->IsBlank() || edCredito->IsBlank())
            return add(QStringLiteral("Contas Débito ou Líquido(crédito) não informadas."), edDebito);
        // The account is required only when there is an amount to post on it; with a zero amount
        // it may stay blank.
        if (edCreditoConv->IsBlank() && convenioComValor)
            return add(QStringLiteral("Conta Convênio(crédito) não informada."), edCreditoConv);
        // The same account on both sides is allowed when the participants differ, as they tell the
        // two postings apart.
        if (lancDistContasIguais(edDebito, edCredito) && lancDistParticipantesIguais(edCODTERCEIROD, edCODTERCEIROC))
            return add(QStringLiteral("Contas Debito/Líquido(crédito) e participantes iguais."), edDebito);
        if (lancDistContasIguais(edDebito, edCreditoConv)
            && lancDistParticipantesIguais(edCODTERCEIROD, edCODTERCEIROConv))
            return add(QStringLiteral("Contas Débito/Convênio(crédito) e participantes iguais."), edCreditoConv);
        if (lancDistContasIguais(edCreditoConv, edCredito)
            && lancDistParticipantesIguais(edCODTERCEIROConv, edCODTERCEIROC))
            return add(QStringLiteral("Contas Líquido(crédito)/Convênio(crédito) e participantes iguais."),
                       edCreditoConv);
        // The tax accounts carry no participant, so from here on an equal code alone is a clash.
        // Blank tax accounts pass, because lancDistContasIguais ignores a code of 0.
        if (lancDistContasIguais(edCodIRRFCred, edCredito))
            return add(QStringLiteral("Contas Líquido/IRRF(crédito) iguais."), edCodIRRFCred);
        if (lancDistContasIguais(edCodIRRFCred, edCreditoConv))
            return add(QStringLiteral("Contas Convênio/IRRF(crédito) iguais."), edCodIRRFCred);
        if (lancDistContasIguais(edCodIRRFCred, edDebito))
            return add(QStringLiteral("Contas Débito/IRRF(crédito) iguais."), edCodIRRFCred);
        if (lancDistContasIguais(edCodIRRFCred, edCodIRSocAtivo))
            return add(QStringLiteral("Contas IR a compensar do sócio(ativo)/IRRF(crédito) iguais."), edCodIRRFCred);
        if (lancDistContasIguais(edCodIRSocAtivo, edCredito))
            return add(QStringLiteral("Contas IR a compensar do sócio(ativo)/Líquido(crédito) iguais."),
                       edCodIRSocAtivo);
        if (lancDistContasIguais(edCodIRSocAtivo, edCreditoConv))
            return add(QStringLiteral("Contas IR a compensar do sócio(ativo)/Convênio(crédito) iguais."),
                       edCodIRSocAtivo);
        if (lancDistContasIguais(edCodIRSocAtivo, edDebito))
            return add(QStringLiteral("Contas IR a compensar do sócio(ativo)/Débito iguais."), edCodIRSocAtivo);
        const struct {
            TEdit_Codigo_Search_ZorvantA *conta;
            const char *texto;
        } contas[] = {
            {edDebito, "Conta Débito inválida."},
            {edCredito, "Conta Líquido(crédito) inválida."},
            {edCreditoConv, "Conta Convênio(crédito) inválida."},
            {edCodIRRFCred, "Conta IRRF(crédito) inválida."},
            {edCodIRSocAtivo, "Conta IR a compensar do sócio (ativo) inválida."},
        };
        // The chart is consulted last, after the comparisons that need only the screen. The order
        // of the table decides which invalid account is reported.
        const int plano = planoContas();
        for (const auto &c : contas) {
            // Debit and credit are known to be filled by now, so this skips the accounts that may
            // be left blank.
            if (c.conta->IsBlank())
                continue;
            // Only accounts of type 1 are accepted; any other result refuses the code.
            if (TContasPlanosMGR::getTipoConta(this, plano, c.conta->ValorInteger()) != 1)
                return add(QString::fromUtf8(c.texto), c.conta);
        }
    };
    cadeia();

    const struct {
        TEdit_Codigo_Search_ZorvantA *participante;
        const char *falta, *invalido;
    } participantes[] = {
        {edCODTERCEIROD, "Participante Débito não informado.", "Participante Débito inválido."},
        {edCODTERCEIROC, "Participante Líquido(crédito) não informado.", "Participante Líquido(crédito) inválido."},
        {edCODTERCEIROConv, "Participante Convênio(crédito) não informado.",
         "Participante Convênio(crédito) inválido."},
    };
    // Unlike the accounts, each participant can add its own line, so up to three appear together.
    for (const auto &p : participantes) {
        // A disabled participant belongs to an account that asks for none, so it is neither
        // required nor validated.
        if (!p.participante->isEnabled())
            continue;
        if (p.participante->IsBlank())
            add(QString::fromUtf8(p.falta), p.participante);
        else if (!p.participante->Vale())
            add(QString::fromUtf8(p.invalido), p.participante);
    }
    // One of the two is enough, and a complement made only of spaces counts as empty.
    if (edCODTPHI->IsBlank() && edCOMPL->text().trimmed().isEmpty())
        add(QStringLiteral("Lançamento sem histórico e complemento. Pelo menos um deve ser preenchido, pois é "
                           "obrigatório para o ^Sped-^ECD^."),
            edCODTPHI);
    // The caller may pass null when only the lines matter. With no findings the control handed
    // back is null.
    if (foco)
        *foco = ultimo;
    return linhas;
}

// Returns true only when the base class agrees and no inconsistency was found; nothing is written
// here, that is left to ProcessoConfirma.
bool TfrLancamentoDistribuicaoLucros::ExecutarProcesso()
{
    // A second call can arrive while the warning below is open, for instance from the delayed
    // confirmation of edCOMPLExit. It is refused, so the warning does not appear twice.
    if (FExecuteProcesso)
        return false;
    FExecuteProcesso = true;
    // Clears the flag on each way out, exceptions included. A flag left set would refuse later
    // confirmations for as long as the dialog lives.
    struct Solta {
        bool &f;
        ~Solta() { f = false; }
    } solta{FExecuteProcesso};
    if (!TfrDadosComplementaresPadrao::ExecutarProcesso())
        return false;
    QWidget *foco = nullptr;
    const QStringList linhas = Inconsistencias(&foco);
    if (linhas.isEmpty())
        return true;
    MessageDlgQZM(CabecalhoInconsistencia() + QLatin1Char('\n') + linhas.join(QLatin1Char('\n')), mtWarning, mbOK);
    // The focus moves after the warning is closed. A disabled control is left out, as it could not
    // receive it.
    if (foco && foco->isEnabled())
        foco->setFocus(Qt::OtherFocusReason);
    return false;
}

// Writes to the current row of the caller's dataset, the one SetListaObj read. With no rows or a
// closed dataset only the base class acts.
void TfrLancamentoDistribuicaoLucros::ProcessoConfirma()
{
    TfrDadosComplementaresPadrao::ProcessoConfirma();
    if (!FSocios)
        return;
    ClientDataSet &ds = FSocios->DataSet();
    if (!ds.Active() || ds.RecordCount() == 0)
        return;
    // A blank code is stored as null rather than 0, and a column the dataset lacks is skipped.
    // When the row is opened again a null reads as 0, so the register's code is offered once more
    // where there is one.
    const auto poe = [&ds](const char *campo, const TEdit_Codigo_Search_QZM *ed) {
        if (ds.FieldIndex(QString::fromLatin1(campo)) < 0)
            return;
        const int v = ed->ValorInteger();
        if (v > 0)
            ds.FN(campo).SetAsInteger(v);
        else
            ds.FN(campo).Clear();
    };
    // The fields are set between Edit and Post, so the row takes the changes together. Company,
    // partner, date and amounts are not written.
    ds.Edit();
    poe("BDDEBITO", edDebito);
    poe("BDCREDITO", edCredito);
    poe("BDCREDITOCONV", edCreditoConv);
    poe("BDTERDEB", edCODTERCEIROD);
    poe("BDTERCRE", edCODTERCEIROC);
    poe("BDTERCRECONV", edCODTERCEIROConv);
    poe("bdCodIRRFCred", edCodIRRFCred);
    poe("bdCodIRSocAtivo", edCodIRSocAtivo);
    poe("BDHISTORICO", edCODTPHI);
    if (ds.FieldIndex(QStringLiteral("BDDCTO")) >= 0)
        ds.FN("BDDCTO").SetAsString(edDCTO->text());
    // Substituted again, because a confirmation that did not go through leaving the field could
    // still hold variables.
    if (ds.FieldIndex(QStringLiteral("BDCOMPL")) >= 0)
        ds.FN("BDCOMPL").SetAsString(ComplementoSubstituido());
    ds.Post();
}

void uLancamentoDistribuicaoLucros_Initialization()
{
    // Makes the dialog available by its class name; the finalization below removes it under the
    // same name.
    RegisterClass<TfrLancamentoDistribuicaoLucros>(QStringLiteral("TfrLancamentoDistribuicaoLucros"));
}

void uLancamentoDistribuicaoLucros_Finalization() { UnRegisterClass(QStringLiteral("TfrLancamentoDistribuicaoLucros")); }

} // namespace zorv
