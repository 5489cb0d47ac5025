/*
 * Drives the screen that settles which chart, year and referential plan the mapping grid receives.
 * FormCreate fills the plan list; the fields then come from the company's registration or, through
 * SetListaObj, from the calling screen, which starts the run at once. PodeIniciarProcesso checks
 * the input, GetProcesso asks about differences, InicioProcesso builds FListaObj and FimProcesso
 * hands it to the grid, so the last two depend on that order. The registration last read stays in
 * FDAOInfoEmp, the basis of the comparison. A plan code is the combo index plus one.
 */
#include "declarations/uPreparacaoContasReferencialECF.h"

#include "declarations/ReferencialRegras.h"

#include "platform/accounting/TPLANO_PADRAO_ECFMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/ui/TfrPreparacaoContasECF_Padrao_QZM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupKinds.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace zorv {

namespace {
// Compared with the opener's object name, so it must equal that name character for character.
const QString kAuditor = QStringLiteral("frConsultaInconformidadesAuditorContabil");
// These openers share one parameter layout (year, chart, plan, account) and run without the
// confirmation question. A name added here takes on both.
bool ehBalanceteOuEncerramento(const QString &nome)
{
    return nome == QLatin1String("frRelBalancete") || nome == QLatin1String("frRelBalanceteMensal") ||
           nome == QLatin1String("frEncExercicio");
}
} // namespace

// The parent is also kept as the opener: its name later decides how parameters are read and
// whether the run asks for confirmation.
TfrPreparacaoContasReferencialECF::TfrPreparacaoContasReferencialECF(QWidget *parent)
    : TfrProcesso_Padrao_QZM(parent), FDono(parent)
{
    setObjectName(QStringLiteral("frPreparacaoContasReferencialECF"));
    setWindowTitle(QStringLiteral("Preparação do plano de contas referencial para ECD/ECF"));
    if (parent) {
        // The property holds a plain pointer, unlike FDono, which clears itself. The connection
        // below empties it when the opener dies first, so that no reader of the property follows a
        // dead object.
        setProperty(referencial::PropriedadeDono, QVariant::fromValue<QObject *>(parent));
        connect(parent, &QObject::destroyed, this,
                [this] { setProperty(referencial::PropriedadeDono, QVariant::fromValue<QObject *>(nullptr)); });
    }
    // The fields have to exist before FormCreate fills them and SetListaObj writes to them.
    montaPainel();
}

// Enables the auditor's list again when this screen goes away. FDono reads null if the opener was
// destroyed first, and then nothing is touched.
TfrPreparacaoContasReferencialECF::~TfrPreparacaoContasReferencialECF()
{
    if (FDono && FDono->objectName() == kAuditor)
        if (auto *w = qobject_cast<QWidget *>(FDono.data()))
            w->setEnabled(true);
}

// Row 0 of the grid comes from the helper shared with the other preparation screens, which also
// creates the three chart widgets; rows 1 and 2 are added here. The stretch on the empty row 3
// takes the spare height and keeps the fields at the top.
void TfrPreparacaoContasReferencialECF::montaPainel()
{
    auto *grade = new QGridLayout(pnCadastro_Padrao);
    grade->setContentsMargins(12, 8, 12, 8);
    TfrPreparacaoContasECF_Padrao_QZM::MontaEditPlanoContas(pnCadastro_Padrao, grade, 0, QStringLiteral("pnPlano"),
                                                            lbCODPLAPADRAO, edCODPLAPADRAO, pnPlano);
    lbAno = new QLabel(QStringLiteral("Ano base:"), pnCadastro_Padrao);
    lbAno->setObjectName(QStringLiteral("lbAno"));
    edAno = new TEdit_Date_Padrao_QZM(tdAno, pnCadastro_Padrao);
    edAno->setObjectName(QStringLiteral("edAno"));
    lbAno->setBuddy(edAno);
    // Moving forward with a refused year brings the focus back and loads nothing. Leaving in
    // another direction skips the check, so the user can go back without correcting the year
    // first, and the registration is reloaded.
    connect(edAno, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind kind) {
        if (isForwardExit(kind) && !edAnoValidar())
            edAno->setFocus(Qt::OtherFocusReason);
        else
            edAnoExit();
    });
    lbCodPlaPadraoRef = new QLabel(QStringLiteral("Plano de contas referencial:"), pnCadastro_Padrao);
    lbCodPlaPadraoRef->setObjectName(QStringLiteral("lbCodPlaPadraoRef"));
    cbCodPlaPadraoRef = new QComboBox(pnCadastro_Padrao);
    cbCodPlaPadraoRef->setObjectName(QStringLiteral("cbCodPlaPadraoRef"));
    cbCodPlaPadraoRef->setEditable(false);
    lbCodPlaPadraoRef->setBuddy(cbCodPlaPadraoRef);
    grade->addWidget(lbAno, 1, 0);
    grade->addWidget(edAno, 1, 1);
    grade->addWidget(lbCodPlaPadraoRef, 2, 0);
    grade->addWidget(cbCodPlaPadraoRef, 2, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(3, 1);
    spConsulta->setVisible(true);
}

// The combo gets one item per row of the list, in the same order. Since the code is taken from the
// position, the rows have to arrive in code order, and sorting or skipping one would shift the
// codes after it.
void TfrPreparacaoContasReferencialECF::FormCreate()
{
    TfrProcesso_Padrao_QZM::FormCreate();
    Connection *c = Connection::defaultConnection();
    if (c)
        FListaContaReferencialECF = TPLANO_PADRAO_ECFMGR::GetListaContaReferencialECF(*c);
    for (const QStringList &plano : FListaContaReferencialECF)
        cbCodPlaPadraoRef->addItem(plano.value(TPLANO_PADRAO_ECFMGR::lcNome));
    if (cbCodPlaPadraoRef->count() > 0 && cbCodPlaPadraoRef->currentIndex() < 0)
        cbCodPlaPadraoRef->setCurrentIndex(0);
    // The previous calendar year.
    edAno->SetData(QDate(TEdit_Date_Padrao_QZM::Hoje().year() - 1, 1, 1));
}

// The final validation also covers the cases in which CarregaInformacoes returns early (no
// company, year or registration) and so has not validated the chart itself.
void TfrPreparacaoContasReferencialECF::FormShow()
{
    TfrProcesso_Padrao_QZM::FormShow();
    if (hostGlobals().WP_EMPRESA > 0)
        CarregaInformacoes();
    edCODPLAPADRAO->Validar();
}

void TfrPreparacaoContasReferencialECF::FormDestroy() { TfrProcesso_Padrao_QZM::FormDestroy(); }

// Fills the fields from the opener's parameters and presses OK in the user's place. An opener that
// is neither the auditor's list nor one of the balance screens only gets the base behaviour.
void TfrPreparacaoContasReferencialECF::SetListaObj(const TListaObj &lista)
{
    TfrProcesso_Padrao_QZM::SetListaObj(lista);
    const QString nomeDono = referencial::NomeDono(FDono);
    if (nomeDono == kAuditor) {
        QStringList partes;
        // The key "12.3.2020.4501" gives chart 12, combo index 2 (plan 3), year 2020 and account
        // filter "4501". If item 0 is not a string, the list stays empty and the parts read as 0.
        if (auto *s = lista.As<TString_QZM>(0))
            partes = s->GetValor().split(QLatin1Char('.'));
        FCodEmp = int(lista.Integer(4));
        // Only the low byte counts as the flag; higher bits of the integer are ignored.
        FCtaSaldoMovimento = (lista.Integer(5) & 0xFF) != 0;
        FTipoExportacao = int(lista.Integer(6));
        if (partes.size() > 3)
            FFiltroConta = partes.value(3);
        edCODPLAPADRAO->setFocus(Qt::OtherFocusReason);
        edCODPLAPADRAO->SetValorInteger(partes.value(0).toInt());
        edCODPLAPADRAO->Validar();
        cbCodPlaPadraoRef->setFocus(Qt::OtherFocusReason);
        // A missing or zero plan leaves the current choice, as index -1 would clear the combo.
        if (partes.value(1).toInt() > 0)
            cbCodPlaPadraoRef->setCurrentIndex(partes.value(1).toInt() - 1);
        edAno->setFocus(Qt::OtherFocusReason);
        edAno->SetData(QDate(partes.value(2).toInt(), 1, 1));
        spOKClick();
    } else if (ehBalanceteOuEncerramento(nomeDono)) {
        FContaReferencial = int(lista.Integer(3));
        edAno->setFocus(Qt::OtherFocusReason);
        edAno->SetData(QDate(int(lista.Integer(0)), 1, 1));
        cbCodPlaPadraoRef->setCurrentIndex(int(lista.Integer(2)) - 1);
        edCODPLAPADRAO->setFocus(Qt::OtherFocusReason);
        edCODPLAPADRAO->SetValorInteger(int(lista.Integer(1)));
        edCODPLAPADRAO->Validar();
        spOKClick();
    }
}

void TfrPreparacaoContasReferencialECF::spConsultaClick()
{
    TfrProcesso_Padrao_QZM::spConsultaClick();
    edCODPLAPADRAO->Search();
}

// An empty year (0) passes here, since PodeIniciarProcesso reports it with its own message. 2013
// is refused, 2014 accepted.
bool TfrPreparacaoContasReferencialECF::edAnoValidar()
{
    const int ano = edAno->GetData_Ano();
    if (ano > 0 && ano < 2014) {
        DlgInfOk(QString::fromUtf8(referencial::MsgAnoInferior2014));
        return false;
    }
    return true;
}

void TfrPreparacaoContasReferencialECF::edAnoExit()
{
    if (hostGlobals().WP_EMPRESA > 0)
        CarregaInformacoes();
}

// Reads the registration for the current company and year and copies it to the fields. When none
// is found, FDAOInfoEmp becomes empty and the fields stay as they are.
void TfrPreparacaoContasReferencialECF::CarregaInformacoes()
{
    Connection *c = Connection::defaultConnection();
    const int ano = edAno->GetData_Ano();
    if (!c || ano <= 0)
        return;
    FDAOInfoEmp = CarregaInformacoesEmpresaReferencial(*c, hostGlobals().WP_EMPRESA, ano);
    if (!FDAOInfoEmp)
        return;
    edCODPLAPADRAO->SetValorInteger(FDAOInfoEmp->BDCODPLAPADRAO);
    edCODPLAPADRAO->Validar();
    // A registration without a referential plan (0) keeps the plan already chosen.
    if (FDAOInfoEmp->BDCODPLAPADRAOREF > 0)
        cbCodPlaPadraoRef->setCurrentIndex(FDAOInfoEmp->BDCODPLAPADRAOREF - 1);
    FFormaTributacao = FDAOInfoEmp->BDFORMATRIBUTACAO;
}

// Stops at the first failing check, with the focus on its field, so one message appears at a time.
// The base check runs last, once the fields are known to be filled.
bool TfrPreparacaoContasReferencialECF::PodeIniciarProcesso()
{
    if (edCODPLAPADRAO->IsBlank() || !edCODPLAPADRAO->Vale()) {
        const QString msg = edCODPLAPADRAO->GetMensagemInconsistencia();
        DlgWarOk(msg.isEmpty() ? QStringLiteral("Informe o plano de contas.") : msg);
        edCODPLAPADRAO->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Has to come before edAnoValidar, which lets an empty year through.
    if (edAno->GetData_Ano() <= 0) {
        DlgWarOk(QStringLiteral("Informe o ano base."));
        edAno->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!edAnoValidar()) {
        edAno->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (cbCodPlaPadraoRef->currentIndex() < 0) {
        DlgWarOk(QStringLiteral("Informe o plano de contas referencial."));
        cbCodPlaPadraoRef->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
}

bool TfrPreparacaoContasReferencialECF::donoChamaSemPergunta() const
{
    const QString nome = referencial::NomeDono(FDono);
    return nome == kAuditor || ehBalanceteOuEncerramento(nome);
}

// Both conditions must hold: the base wants the question and the opener is not one that starts the
// run by itself.
bool TfrPreparacaoContasReferencialECF::GetPerguntaConfirmaProcesso()
{
    return TfrProcesso_Padrao_QZM::GetPerguntaConfirmaProcesso() && !donoChamaSemPergunta();
}

QString TfrPreparacaoContasReferencialECF::GetMsgConfirmacaoProcesso()
{
    return QString::fromUtf8(referencial::MsgConfirmacaoProcesso);
}

QString TfrPreparacaoContasReferencialECF::nomeReferencialEscolhido() const { return cbCodPlaPadraoRef->currentText(); }

// Returning false stops the run. Without a company or its registration there is nothing to
// compare, and the base decides. Otherwise up to two questions follow, and a "no" to either ends
// the method at once.
bool TfrPreparacaoContasReferencialECF::GetProcesso()
{
    if (hostGlobals().WP_EMPRESA <= 0)
        return TfrProcesso_Padrao_QZM::GetProcesso();
    // Opened by another screen, the run may come before the screen was shown:
    // the registration is read for the comparison, leaving the choice as it is.
    if (!FDAOInfoEmp)
        if (Connection *c = Connection::defaultConnection()) {
            FDAOInfoEmp = CarregaInformacoesEmpresaReferencial(*c, hostGlobals().WP_EMPRESA, edAno->GetData_Ano());
            if (FDAOInfoEmp)
                FFormaTributacao = FDAOInfoEmp->BDFORMATRIBUTACAO;
        }
    if (!FDAOInfoEmp)
        return TfrProcesso_Padrao_QZM::GetProcesso();
    bool perguntou = false;
    bool resposta = true;
    const int plano = edCODPLAPADRAO->ValorInteger();
    // Turns the combo index into a plan code: the first item, index 0, is plan 1. With nothing
    // registered (0), any choice therefore counts as a difference.
    const int referencialEscolhido = cbCodPlaPadraoRef->currentIndex() + 1;
    // 1. the registration says another chart or plan.
    if (plano != FDAOInfoEmp->BDCODPLAPADRAO || referencialEscolhido != FDAOInfoEmp->BDCODPLAPADRAOREF) {
        referencial::TCadastroEmpresa cad;
        cad.Empresa = FDAOInfoEmp->BDCODEMP;
        cad.NomeEmpresa = FDAOInfoEmp->BDNOMEMP;
        cad.Plano = FDAOInfoEmp->BDCODPLAPADRAO;
        cad.NomePlano = FDAOInfoEmp->BDNOMEPLANO;
        cad.PlanoReferencial = FDAOInfoEmp->BDCODPLAPADRAOREF;
        cad.ApelidoReferencial = FDAOInfoEmp->BDAPELIDO;
        const QString pergunta = referencial::MsgDiferencaCadastro(hostGlobals().WP_NOMEUSUARIO, cad, plano,
                                                                   edCODPLAPADRAO->Descricao(), nomeReferencialEscolhido());
        perguntou = true;
        resposta = DlgConfSimNao(pergunta) == mrYes;
        // Logged before the answer is acted on, so a refusal is recorded too, with the plan the
        // user had chosen and not the restored one.
        GravarNoLog(pergunta, resposta);
        if (!resposta) {
            // Puts the registered plan back. A registered code of 0 gives index -1, which clears
            // the combo, and PodeIniciarProcesso then asks for a plan.
            cbCodPlaPadraoRef->setCurrentIndex(FDAOInfoEmp->BDCODPLAPADRAOREF - 1);
            cbCodPlaPadraoRef->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // 2. the taxation form indicates other plans.
    if (!referencial::PlanoAceitoNaTributacao(FFormaTributacao, nomeReferencialEscolhido())) {
        const QString pergunta = referencial::MsgDiferencaTributacao(FFormaTributacao, nomeReferencialEscolhido());
        perguntou = true;
        resposta = DlgConfSimNao(pergunta) == mrYes;
        GravarNoLog(pergunta, resposta);
        if (!resposta) {
            // ItemAoRecusar is already a combo index, so nothing is subtracted here.
            cbCodPlaPadraoRef->setCurrentIndex(referencial::TributacaoReferencial(FFormaTributacao)->ItemAoRecusar);
            cbCodPlaPadraoRef->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Once a question was asked, its "yes" stands in for the base's own decision; the base is
    // consulted only when nothing differed.
    return perguntou ? resposta : TfrProcesso_Padrao_QZM::GetProcesso();
}

void TfrPreparacaoContasReferencialECF::GravarNoLog(const QString &pergunta, bool resposta)
{
    TLogEvent log;
    log.SetTipoAcao(4);
    log.setNomeTela(objectName());
    log.SetEmpresaAtual(hostGlobals().WP_EMPRESA);
    log.AddAcao(QStringLiteral("Ano base: ") + QString::number(edAno->GetData_Ano()));
    log.AddAcao(QStringLiteral("Plano de contas: ") + QString::number(edCODPLAPADRAO->ValorInteger()));
    log.AddAcao(QStringLiteral("Plano de contas referencial: ") + nomeReferencialEscolhido());
    // The display markers are taken out of the question, and the answer follows it in the same log
    // line.
    log.AddAcao(removeMarkers(pergunta) + referencial::SimNao(resposta));
    log.Logger();
}

// Builds the list by position: 0 chart, 1 year field, 2 plan code, 3 auditor flag, 4 plan list, 5
// account filter, 6 account, then 7 to 9 for an audit. The reader depends on these positions, so a
// new item belongs at the end.
void TfrPreparacaoContasReferencialECF::InicioProcesso()
{
    TfrProcesso_Padrao_QZM::InicioProcesso();
    const QString nomeDono = referencial::NomeDono(FDono);
    // Looks for the audit process among the opener's owners, a different test from the name
    // comparison that sets item 3.
    const bool auditor = referencial::getOwnerInComponent(FDono, QStringLiteral("TfrProcessoAuditoriaContabil")) != nullptr;
    // Starts from an empty list, otherwise a second run would append after the items of the first.
    FListaObj = TListaObj();
    FListaObj.AddInteger(edCODPLAPADRAO->ValorInteger());
    FListaObj.AddRef(edAno);
    FListaObj.AddInteger(cbCodPlaPadraoRef->currentIndex() + 1);
    FListaObj.AddInteger(nomeDono == kAuditor ? 1 : 0);
    FListaObj.AddNew<TArrayOfArrayOfString_QZM>(FListaContaReferencialECF);
    FListaObj.AddNew<TString_Padrao_QZM>(FFiltroConta);
    if (ehBalanceteOuEncerramento(nomeDono))
        FListaObj.AddInteger(FContaReferencial);
    else
        FListaObj.AddNil();
    if (auditor) {
        FListaObj.AddInteger(FCodEmp);
        FListaObj.AddInteger(FCtaSaldoMovimento ? 1 : 0);
        FListaObj.AddInteger(FTipoExportacao);
    }
}

// Opens the grid by its registered class name, passing the list as InicioProcesso left it.
void TfrPreparacaoContasReferencialECF::FimProcesso()
{
    TfrProcesso_Padrao_QZM::FimProcesso();
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"), edCODPLAPADRAO,
                                        FListaObj);
}

// Makes the screen available by class name; the finalization must use the same string to remove
// it.
void uPreparacaoContasReferencialECF_Initialization()
{
    RegisterClass<TfrPreparacaoContasReferencialECF>(QStringLiteral("TfrPreparacaoContasReferencialECF"));
}

void uPreparacaoContasReferencialECF_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrPreparacaoContasReferencialECF"));
}

} // namespace zorv
