// The journal-entry screen's fields as the user types: company, reference
// period, date, batch and branch entry; accounts and participants; history,
// complement and value; the direct cost centres.

#include "entries/uLancamento.h"
#include "entries/uLancamento_Comum.h"
#include "entries/LancamentoConsultas.h"

#include "entries/uContraPartidaFlutuante.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TPlanosHistoricoMGR.h"
#include "platform/accounting/TZORV_BASE_LINK_CONT_ONLINEMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTextCursor>
#include <QToolButton>

namespace zorv {

// Reads one column of a chart account without ever throwing. A plan or account of 0 or less, or a
// failed lookup, gives an invalid QVariant, which callers read as 0 through toInt() or as an empty
// string through toString(). A failed BDPARTICIPANTE lookup therefore counts as an account without
// participant.
QVariant lancamento::campoConta(QObject *owner, int plano, int conta, const QString &coluna)
{
    if (plano <= 0 || conta <= 0)
        return QVariant();
    try {
        return TContasPlanosMGR::GetCampoConta(owner, plano, conta, coluna);
    } catch (const std::exception &) {
        return QVariant();
    }
}

using lancamento::campoConta;

namespace {


// Gives null both for a missing button and for one whose parent is not a Toolbar; the caller must
// handle that case.
Toolbar *toolbarDe(QToolButton *b) { return b ? qobject_cast<Toolbar *>(b->parentWidget()) : nullptr; }

// Moves the focus once the focus change under way is over (the exit
// handlers run while Qt is moving the focus to the control it chose).
void focaDepois(QWidget *w)
{
    // The pointer is checked when the queued call runs, and so is whether the control can take the
    // focus, since later steps of the same handler may disable it.
    QPointer<QWidget> alvo(w);
    QMetaObject::invokeMethod(
        w,
        [alvo] {
            if (alvo && lancamento::podeFocar(alvo))
                alvo->setFocus(Qt::TabFocusReason);
        },
        Qt::QueuedConnection);
}

} // namespace

// =====================================================================
// Company, reference period, date, batch and branch
// =====================================================================

int TfrLancamento::MesReferencia() const { return dtMes->text().trimmed().toInt(); }

// An empty or non-numeric text converts to 0, which dtAnoExit takes as no year given. The month
// above works the same way.
int TfrLancamento::AnoReferencia() const { return dtAno->text().trimmed().toInt(); }

void TfrLancamento::edCODEMPAfterSearch()
{
    pCarregaLabelPlanos();
    // The checked branches become the list of companies to work with. When none is checked the
    // list falls back to the typed company alone, so it does not stay empty.
    FEmpresas = SelecionaFiliais->getCheckedItens();
    if (FEmpresas.isEmpty())
        FEmpresas = QString::number(EmpresaDigitada());
    edTransacao->setEnabled(false);
    wShowMessageTran = true;
}

// A plain F2 opens the floating counterpart dialog. True tells the caller that the key was used;
// with any modifier held the key is left to others.
bool TfrLancamento::edCODEMPKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F2 && shift == Qt::NoModifier) {
        pMostraContaFlutuante();
        return true;
    }
    return false;
}

// Brings the month to two digits: "3" becomes "03", an empty text or "0" becomes "00", and "11"
// stays as it is. The range is not checked here.
void TfrLancamento::dtMesExit()
{
    const QString t = dtMes->text().trimmed();
    if (t.isEmpty() || t == QStringLiteral("0"))
        dtMes->setText(QStringLiteral("00"));
    else if (t.size() == 1)
        dtMes->setText(QLatin1Char('0') + t);
}

// Asks whether the company's accounting is archived on 1 January of the year typed: for 2020 both
// ends of the period are 01/01/2020. If it is, the focus goes back to the year.
void TfrLancamento::dtAnoExit()
{
    const int ano = AnoReferencia();
    if (ano <= 0)
        return;
    const QDate data(ano, 1, 1);
    if (TSQLMGR::TemArquivamentoContabil(QString::number(EmpresaDigitada()), data, data, true))
        dtAno->setFocus();
}

// Going into the date discards the shares collected for both sides, debit and credit.
void TfrLancamento::dtDATAEnter()
{
    FRateiosD.Clear();
    FRateiosC.Clear();
}

// The differences are worked out on every exit, Esc included. The lock test comes after the Esc
// check, so a user who gives up is not held on a locked date.
void TfrLancamento::dtDATAExit(QWidget *sender)
{
    Q_UNUSED(sender);
    pConsultaDiferencas();
    if (dtDATA->GetExitEscape())
        return;
    if (LancamentoBloqueado(false))
        dtDATA->setFocus();
}

// Remembers the label's state after the click: true while the date is not frozen.
void TfrLancamento::lbDATAMouseUp() { FPodeDescongelarData = !lbDATA->Congelado(); }

// Ticking and unticking both empty the date, so a date from an earlier choice does not linger.
// While the field is frozen the click changes nothing.
void TfrLancamento::ckLancaExtemporaneoClick()
{
    if (FCongelarExtemporaneo)
        return;
    dtDataExtemporaneo->setEnabled(ckLancaExtemporaneo->isChecked());
    dtDataExtemporaneo->clear();
}

// Decides whether the late-entry box can be used. The frozen state comes first and switches off
// both controls, whatever the accounts hold.
void TfrLancamento::pHabilitaExtemporaneo()
{
    if (FCongelarExtemporaneo) {
        ckLancaExtemporaneo->setEnabled(false);
        dtDataExtemporaneo->setEnabled(false);
        return;
    }
    // A read-only entry (its accounts disabled) keeps it disabled too.
    const bool editavel = edDebito->isEnabled() || edCredito->isEnabled();
    // One filled side is enough: debit 120 with an empty credit enables the box, while two empty
    // sides leave it disabled.
    ckLancaExtemporaneo->setEnabled(editavel && (edDebito->ValorInteger() > 0 || edCredito->ValorInteger() > 0));
    if (ckLancaExtemporaneo->isChecked() && ckLancaExtemporaneo->isEnabled())
        dtDataExtemporaneo->setEnabled(true);
}

// For a row being inserted the entry-type label is emptied, as it can still show the type of the
// entry loaded before.
void TfrLancamento::edLOTEEnter()
{
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    if (m && m->Active() && m->DataSet().State() == dsInsert)
        lbTipoLan->clear();
}

bool TfrLancamento::edLOTEKeyDown(int, Qt::KeyboardModifiers) { return false; }

// The index follows the FCont combo: 0 not exported, 1 an X entry, 2 an F entry. Any other index,
// such as the -1 set when the company does not use FCont, gives an empty hint.
QString TfrLancamento::fHintFCont(int index) const
{
    switch (index) {
    case 0:
        return QStringLiteral("Não exporta no FCont");
    case 1:
        return QStringLiteral("X-Lançamento de eXpurgo.") + QLatin1Char('\r') +
               QStringLiteral("Informar somente os lançamentos da escrituração comercial que devem ser desconsiderados "
                              "para apuração do resultado ") +
               QLatin1Char('\r') + QStringLiteral("em conformidade com a Lei no 6.404/76, vigente em 31.12.2007.") +
               QLatin1Char('\r') +
               QStringLiteral("Os lançamentos devem conter as mesmas informações da escrituração contábil, ou seja, "
                              "inclusive o indicador de débito ") +
               QLatin1Char('\r') + QStringLiteral("e crédito do registro I250.") + QLatin1Char('\r') +
               QStringLiteral("O FCONT se encarregará de fazer o expurgo. ");
    case 2:
        return QStringLiteral("F-Lançamento Fiscal.") + QLatin1Char('\r') +
               QStringLiteral("F - Informar somente os lançamentos contábeis não efetuados na escrituração comercial "
                              "que devem ser considerados ") +
               QLatin1Char('\r') +
               QStringLiteral("para apuração do resultado em conformidade com a Lei no 6.404/76, vigente em "
                              "31.12.2007. ");
    default:
        return QString();
    }
}

void TfrLancamento::cbTipoFContCloseUp() { cbTipoFCont->setToolTip(fHintFCont(cbTipoFCont->currentIndex())); }

void TfrLancamento::cbTipoFContEnter() { cbTipoFCont->setToolTip(fHintFCont(cbTipoFCont->currentIndex())); }

void TfrLancamento::cbTipoFContExit()
{
    cbTipoFCont->setToolTip(fHintFCont(cbTipoFCont->currentIndex()));
    // The FCont type takes part in the differences, so they are worked out again once it is left.
    pConsultaDiferencas();
}

// Works out whether the entry may be posted to a branch, then brings the side combo and the branch
// edit in line. The company record must have BDCODMATRIZ and the company must have branches;
// otherwise everything below ends up disabled and cleared.
void TfrLancamento::SetEnabledTipoLancFilial()
{
    bool habilita = false;
    TDAOFactory *empresa = edCODEMP->Registro();
    const int codigo = EmpresaDigitada();
    if (empresa && empresa->DataSet().FindField(QStringLiteral("BDCODMATRIZ")) &&
        TEmpresasMGR::getExisteFiliaisEmpresa(this, QString::number(codigo))) {
        // A stored entry already posted between companies keeps the choice open whatever its
        // accounts are. Otherwise both accounts must be filled. In both cases a pressed spTransLan
        // closes it.
        const int chave = ChaveDigitada();
        if (chave > 0 && FZORV_EMPRESAS_TLANCARADAO &&
            FZORV_EMPRESAS_TLANCARADAO->GetLancadoEntreEmpresas(codigo, chave))
            habilita = !spTransLan->isChecked();
        else
            habilita = edDebito->ValorInteger() >= 1 && edCredito->ValorInteger() >= 1 && !spTransLan->isChecked();
    }
    {
        // The loading flag is raised while code, not the user, changes the combo, and gets its old
        // value back at the end of the block.
        QScopedValueRollback<bool> carregando(m_carregando, true);
        lbTIPOLANCFILIAL->setEnabled(habilita);
        cbTipoLancFilial->setEnabled(habilita && !lbTIPOLANCFILIAL->Congelado());
        if (!cbTipoLancFilial->isEnabled())
            cbTipoLancFilial->setCurrentIndex(0);
    }
    // This has to run before the branch edit is looked at: it can disable the combo and put it
    // back to 0, and the lines below read both.
    controlaLancFilial();
    // The branch edit follows the side chosen.
    const bool comFilial = cbTipoLancFilial->isEnabled() && cbTipoLancFilial->currentIndex() > 0;
    lbFILIAL->setEnabled(comFilial);
    edFILIAL->setEnabled(comFilial);
    spFILIAL->setEnabled(comFilial);
    if (!comFilial) {
        edFILIAL->clear();
        pnFILIAL->clear();
    }
}

// Applies to companies flagged by GetIncorporadoras while the combo is still enabled. If both
// accounts are real-estate development accounts neither side could go to a branch, so the choice
// is withdrawn; with one such account it stays, and cbTipoLancFilialChange refuses the wrong side.
void TfrLancamento::controlaLancFilial()
{
    if (!edCODEMP->GetIncorporadoras() || !cbTipoLancFilial->isEnabled())
        return;
    const bool ambos = edDebito->GetContaEmpreendimentosImob() && edCredito->GetContaEmpreendimentosImob();
    QScopedValueRollback<bool> carregando(m_carregando, true);
    cbTipoLancFilial->setEnabled(!ambos);
    lbTIPOLANCFILIAL->setEnabled(!ambos);
    if (!cbTipoLancFilial->isEnabled())
        cbTipoLancFilial->setCurrentIndex(0);
}

void TfrLancamento::cbTipoLancFilialChange()
{
    const int indice = cbTipoLancFilial->currentIndex();
    // Index 1 sends the debit side to the branch and index 2 the credit side. The first refusal
    // that applies is the one shown, and rural producer data blocks both sides.
    if (indice > 0) {
        QString recusa;
        if (indice == 1 && edDebito->GetContaEmpreendimentosImob())
            recusa = QStringLiteral("Não é permitido efetuar o lançamento na filial quando a conta a débito é do tipo "
                                    "empreendimento imobiliário");
        else if (indice == 2 && edCredito->GetContaEmpreendimentosImob())
            recusa = QStringLiteral("Não é permitido efetuar o lançamento na filial quando a conta a crédito é do tipo "
                                    "empreendimento imobiliário");
        else if (GetProdutorRural())
            recusa = QStringLiteral("Não é permitido efetuar o lançamento na filial quando possui dados do produtor "
                                    "rural");
        if (!recusa.isEmpty()) {
            MessageDlgQZM(recusa, mtWarning, mbOK);
            // The choice is undone under the loading flag, so the reset is not taken for a user
            // change. The code below still runs and, finding index 0, clears the branch.
            QScopedValueRollback<bool> carregando(m_carregando, true);
            cbTipoLancFilial->setCurrentIndex(0);
        }
    }
    // The index is read again rather than reusing the one from the top, because a refusal may have
    // reset it.
    const bool filial = cbTipoLancFilial->currentIndex() != 0;
    lbFILIAL->setEnabled(filial);
    edFILIAL->setEnabled(filial);
    spFILIAL->setEnabled(filial);
    if (!filial) {
        edFILIAL->clear();
        pnFILIAL->clear();
    }
    SetLastEdit();
}

// The optional fields from here to the Lalur box recompute the last field both on entering and on
// leaving, because what is typed in them can change which field ends the entry.
void TfrLancamento::cbTipoLancFilialEnter() { SetLastEdit(); }

// The accounts and branch data are validated on the way forward; a user who goes back up is let
// through without messages.
void TfrLancamento::cbTipoLancFilialExit()
{
    if (!cbTipoLancFilial->GetExitAcima())
        fValidaDadosLancamento(edDebito, tfvLancarA);
    SetLastEdit();
}

void TfrLancamento::edFILIALEnter() { SetLastEdit(); }

void TfrLancamento::edFILIALExit() { SetLastEdit(); }

void TfrLancamento::ckLalurEnter() { SetLastEdit(); }

void TfrLancamento::ckLalurExit() { SetLastEdit(); }

// Records the branch posting of the entry. Nothing is written unless both a branch and a side were
// chosen.
void TfrLancamento::setLancarA()
{
    const int filial = edFILIAL->ValorInteger();
    const int indice = cbTipoLancFilial->currentIndex();
    if (filial <= 0 || indice <= 0)
        return;
    // The key on the screen has priority; when it is blank, the key the entry manager holds is
    // used. The combo index is then shifted by one: 1 (debit) is passed as 0 and 2 (credit) as 1,
    // the side numbers used for the shares too.
    const qint64 chave = !edCHAVE->text().trimmed().isEmpty() ? ChaveDigitada() : FLancamentoDAO->GetCHAVE();
    FZORV_EMPRESAS_TLANCARADAO->SetLancamentoEntreEmpresas(EmpresaDigitada(), filial, chave, indice - 1);
}

// Shows the codes of the company's plans beside the header. Without a company all seven labels are
// hidden and their old texts are left alone, since nobody sees them.
void TfrLancamento::pCarregaLabelPlanos()
{
    const int empresa = EmpresaDigitada();
    const bool visivel = empresa > 0;
    for (QLabel *l : {edPC, edPH, edPCC, edDadosEmpresa, lbPC, lbPH, lbPCC})
        l->setVisible(visivel);
    if (!visivel)
        return;
    edPC->setText(QStringLiteral("(%1)").arg(PlanoContas()));
    edPH->setText(QStringLiteral("(%1)").arg(PlanoHistoricos()));
    edDadosEmpresa->clear();
    if (edCODEMP->Registro()) {
        edDadosEmpresa->setText(edCODEMP->Campo(QStringLiteral("BDNOMCID")).toString() + QStringLiteral("/") +
                                edCODEMP->Campo(QStringLiteral("BDSIGLAUF")).toString() + QStringLiteral("  -  ") +
                                edCODEMP->Campo(QStringLiteral("BDCNPJEMP")).toString());
    }
    // A company may have no cost-centre plan; the label is then left blank instead of showing (0).
    const int centros = PlanoCentroCustos();
    edPCC->setText(centros <= 0 ? QString() : QStringLiteral("(%1)").arg(centros));
}

// Opens the screen the entry came from, located by the entry's key, company and date. An entry
// without a target screen has no link and the click is ignored.
void TfrLancamento::lbTipoLanClick()
{
    if (FTelaDestino.isEmpty())
        return;
    const QDate data = FLancamentoDAO->GetDATA();
    const bool abriu = FZORV_BASE_LINK_CONT_ONLINEMGR->CarregarLinkOnlineReverso(
        this, FTelaDestino, FLancamentoDAO->GetCHAVE(), FLancamentoDAO->GetCODEMP(), data,
        [this](QObject &tela) { AlertaCloseFormProcLinkReverso(&tela); });
    // This screen is disabled only when the other one really opened, so a failed opening leaves it
    // usable.
    if (abriu)
        setEnabled(false);
}

void TfrLancamento::lbTipoLanMouseEnter()
{
    // The tooltip repeats the label's text for every entry; the link look below is given just to
    // those that have a target screen.
    lbTipoLan->setToolTip(lbTipoLan->text());
    if (FTelaDestino.isEmpty())
        return;
    lbTipoLan->setStyleSheet(QStringLiteral("color: #1f4fa8; font-weight: bold; text-decoration: underline;"));
}

void TfrLancamento::lbTipoLanMouseLeave() { ControlLinkOnlineReverso(); }

void TfrLancamento::spLimpaCamposClick()
{
    TfrDigitacao_Padrao_QZM::spLimpaCamposClick();
    // The differences are worked out after the base class has emptied the fields, so they match
    // the blank screen.
    pConsultaDiferencas();
}

// =====================================================================
// Accounts and participants
// =====================================================================

void TfrLancamento::edCODEMPExit(QObject *sender)
{
    // One handler serves the company, the debit and the credit edits, and the sender tells which
    // was left. The numbered steps depend on their order, as later ones read the enabled states
    // set by earlier ones.
    const bool empresa = sender == edCODEMP;
    const bool debito = sender == edDebito;
    const bool credito = sender == edCredito;
    const int plano = PlanoContas();

    // 1-2.
    spFiliais->setEnabled(spTotLan->isChecked());
    if (empresa)
        SelecionaFiliais->getLista(false);

    // 3. An account refused for apportionment drops the apportionment in memory.
    auto rateioRecusado = [&](TEdit_Codigo_Search_QZM *conta) {
        // Returns true when the side's shares must go: the account is 0, or the company forbids
        // apportionment by group and the account's group is 2 or less. With the restriction on,
        // group 2 drops the shares and group 3 keeps them.
        const int codigo = conta->ValorInteger();
        if (codigo == 0)
            return true;
        const bool naoPermite = lancamento::verdadeiro(edCODEMP->Campo(QStringLiteral("BDNAOPERMITERATEIOGRUPO")));
        if (!naoPermite)
            return false;
        const QVariant grupo = campoConta(this, plano, codigo, QStringLiteral("BDGRUPOCTA"));
        return grupo.isValid() && grupo.toInt() <= 2;
    };
    // With direct cost centres on, this test is skipped: pHabilitaContasCC, called further down,
    // clears the shares of both sides in that mode.
    if (!spCC100->isChecked()) {
        if (debito && rateioRecusado(edDebito))
            pLimpaRateioMemoria(0);
        if (credito && rateioRecusado(edCredito))
            pLimpaRateioMemoria(1);
    }

    // 4-5.
    spRazaoVideo->setEnabled(false);
    // Leaving the credit back towards the debit side stops here. Going on would fill in the
    // floating counterpart or move the focus against the user's wish.
    QWidget *foco = QApplication::focusWidget();
    if (credito && (foco == edDebito || foco == edCODTERCEIROD || foco == edCCD))
        return;

    // 6. Company: the FCont type's availability.
    if (empresa) {
        const bool fcont = empresaHabilitaFCont(FLancamentoDAO->GetConnection(), EmpresaDigitada());
        FHabilitaFCont = fcont;
        // A frozen label keeps the combo disabled even when the company uses FCont. Without FCont
        // the index is -1; when it becomes available again, a missing choice turns into 0 and an
        // existing one is kept.
        lbTipoFCont->setEnabled(fcont);
        cbTipoFCont->setEnabled(fcont && !lbTipoFCont->Congelado());
        if (!fcont)
            cbTipoFCont->setCurrentIndex(-1);
        else if (cbTipoFCont->currentIndex() < 0)
            cbTipoFCont->setCurrentIndex(0);
    }

    // 7.
    if (!lbDcto->Congelado())
        edDCTO->setEnabled(true);

    // 8-9. A side left empty has no participant; the user goes on.
    auto adiante = [](TEdit_Codigo_Search_QZM *e) { return isForwardExit(e->Exit()->LastExit()); };
    // pHabilitaParticipante skips a side without an account, so the participant of an emptied side
    // has to be cleared and disabled here. The focus moves on only after a forward key.
    if (debito && edDebito->ValorInteger() == 0) {
        lbCODTERCEIROD->setEnabled(false);
        edCODTERCEIROD->clear();
        edCODTERCEIROD->setEnabled(false);
        if (adiante(edDebito) && lancamento::podeFocar(edCredito))
            focaDepois(edCredito);
    }
    if (credito && edCredito->ValorInteger() == 0) {
        lbCODTERCEIROC->setEnabled(false);
        edCODTERCEIROC->clear();
        edCODTERCEIROC->setEnabled(false);
        if (adiante(edCredito) && lancamento::podeFocar(edVALOR))
            focaDepois(edVALOR);
    }

    // 10-11.
    if (empresa && !edCODEMP->IsBlank())
        edCODEMP->Validar();
    // Must come before the two calls below: both read whether this button is enabled to decide on
    // the centre edits and on the cost-centre shortcuts.
    spCC100->setEnabled(PlanoCentroCustos() != 0);
    pHabilitaContasCC();
    pHabilitaAtalhosCC();

    // 12. The floating counterpart fills an empty side of a new entry.
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    const bool inserindo = m && m->Active() && m->DataSet().State() == dsInsert;
    // With floating account 50 and an empty debit, the debit becomes 50. With debit 10 and a blank
    // credit, the credit becomes 50. It needs a date and a row being inserted, so a stored entry
    // is not filled in this way.
    if (wContaFlutuante != 0 && !dtDATA->IsBlank() && inserindo) {
        if (edDebito->ValorInteger() == 0) {
            edDebito->SetValorInteger(wContaFlutuante);
            edDebito->Validar();
            // The previous account is updated by hand so that it agrees with the account just put
            // in by code.
            FDebAnt = wContaFlutuante;
            pHabilitaParticipante(true);
            pHabilitaContasCC();
            if (lancamento::podeFocar(edCCD))
                focaDepois(edCCD);
            // Ends the handler, so one pass does not go on to treat the credit as well.
            return;
        }
        // When the debit already is the floating account it is not used again as its own
        // counterpart.
        if (edDebito->ValorInteger() != wContaFlutuante && edCredito->IsBlank()) {
            edCredito->SetValorInteger(wContaFlutuante);
            edCredito->Validar();
            FCreAnt = wContaFlutuante;
            pHabilitaParticipante(true);
            pHabilitaContasCC();
            if (!edCCC->isEnabled())
                focaDepois(edVALOR);
        }
    }

    // 13. An account without participant is lock-tested here; one with a
    //     participant when its participant is left.
    if (debito || credito) {
        // The company edit has been ruled out by the test above, so the sender is one of the two
        // account edits and the cast holds.
        auto *conta = static_cast<TEdit_Codigo_Search_QZM *>(sender);
        if (conta->ValorInteger() > 0 &&
            campoConta(this, plano, conta->ValorInteger(), QStringLiteral("BDPARTICIPANTE")).toInt() == 0)
            pExecutaBloqueio(conta);
    }

    // 14-15.
    SetControlesTransferenciaLancamento();
    pCarregaLabelPlanos();
    setHintConciliacaoAutomatica();
    // The states are taken before pHabilitaParticipante changes them. Comparing them afterwards
    // sends the focus to a participant that has just been switched on, and not each time an
    // account that already had one is left.
    const bool partDAntes = edCODTERCEIROD->isEnabled();
    const bool partCAntes = edCODTERCEIROC->isEnabled();
    pHabilitaParticipante(true);
    // An account that asks for a participant leads the user to it.
    if (debito && !partDAntes && edCODTERCEIROD->isEnabled() && adiante(edDebito))
        focaDepois(edCODTERCEIROD);
    if (credito && !partCAntes && edCODTERCEIROC->isEnabled() && adiante(edCredito))
        focaDepois(edCODTERCEIROC);
    SetEnabledTipoLancFilial();
    SetLastEdit();
    if (empresa)
        GetSelectConsultaLancamento();
}

void TfrLancamento::edDebitoEnter()
{
    // For these companies the button is worth enabling only when at least one of its two menu
    // items can be used.
    if (edCODEMP->GetIncorporadoras() && getPossuiEmpreendimento())
        spLanIncorporadoras->setEnabled(miLancIncD->isEnabled() || miLancIncC->isEnabled());
    spRazaoVideo->setEnabled(true);
    // The account as it was on entering the field. FDebAnt is a different value: it follows each
    // search and the floating counterpart.
    FDebAntLog = edDebito->ValorInteger();
}

void TfrLancamento::edCreditoEnter()
{
    spRazaoVideo->setEnabled(true);
    FCreAntLog = edCredito->ValorInteger();
}

void TfrLancamento::edDebitoBeforeSearch(TCamposProcurar &campos) { campos.AdicionarCampo(QStringLiteral("BDGRUPOCTA")); }

void TfrLancamento::edCreditoBeforeSearch(TCamposProcurar &campos)
{
    campos.AdicionarCampo(QStringLiteral("BDGRUPOCTA"));
}

// Limits the account search to the company's own chart: with chart 3 the condition is
// BDCODPLAPADRAO = 3. The credit uses the same condition.
QString TfrLancamento::edDebitoGetReferencia() { return QStringLiteral("BDCODPLAPADRAO = %1").arg(PlanoContas()); }

QString TfrLancamento::edCreditoGetReferencia() { return QStringLiteral("BDCODPLAPADRAO = %1").arg(PlanoContas()); }

// A newly chosen account makes the debit side's complements in memory obsolete, so they are
// dropped. While an entry is being loaded the handler returns at once; otherwise the complements
// just read would be lost.
void TfrLancamento::edDebitoAfterSearch()
{
    if (m_carregando)
        return;
    limpaDAOMemory(FLanIncorpDAO, tlcDebito);
    limpaDAOMemory(FCarneLeaoDAODeb, tlcDebito);
    limpaDAOMemory(FLanDESIFDAO, tlcDebito);
    FDebAnt = edDebito->ValorInteger();
    SetControlesTransferenciaLancamento();
    pHabilitaExtemporaneo();
    SetLastEdit();
}

// Does for the credit what edDebitoAfterSearch does for the debit, and also drops FLanY570DAO,
// which the debit handler does not touch.
void TfrLancamento::edCreditoAfterSearch()
{
    if (m_carregando)
        return;
    limpaDAOMemory(FLanIncorpDAO, tlcCredito);
    limpaDAOMemory(FCarneLeaoDAOCre, tlcCredito);
    limpaDAOMemory(FLanDESIFDAO, tlcCredito);
    limpaDAOMemory(FLanY570DAO, tlcCredito);
    FCreAnt = edCredito->ValorInteger();
    SetControlesTransferenciaLancamento();
    pHabilitaExtemporaneo();
    SetLastEdit();
}

// Ctrl+R and a plain F8 act on the account typed. With no account they return false, so the key
// goes on to whoever else handles it. The credit has the same pair with its own participant and
// centre.
bool TfrLancamento::edDebitoKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_R && shift == Qt::ControlModifier && edDebito->ValorInteger() > 0) {
        spRazaoVideoClick();
        return true;
    }
    if (key == Qt::Key_F8 && shift == Qt::NoModifier && edDebito->ValorInteger() > 0) {
        pGetMovimentoMensal(edDebito, edCODTERCEIROD, edCCD);
        return true;
    }
    return false;
}

bool TfrLancamento::edCreditoKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_R && shift == Qt::ControlModifier && edCredito->ValorInteger() > 0) {
        spRazaoVideoClick();
        return true;
    }
    if (key == Qt::Key_F8 && shift == Qt::NoModifier && edCredito->ValorInteger() > 0) {
        pGetMovimentoMensal(edCredito, edCODTERCEIROC, edCCC);
        return true;
    }
    return false;
}

// Reacts to a change of account text before the field is left. Changes made while loading, or
// before the entry manager exists, are ignored.
void TfrLancamento::OnChangeContas()
{
    if (m_carregando || !FLancamentoDAO)
        return;
    if (edCODEMP->GetIncorporadoras()) {
        const bool itens = miLancIncD->isEnabled() || miLancIncC->isEnabled();
        spLanIncorporadoras->setEnabled(itens && getPossuiEmpreendimento());
    }
    pHabilitaContasCC();
    // False keeps the participant typed while the account is still being edited; clearing it is
    // left to edCODEMPExit, which passes true.
    pHabilitaParticipante(false);
}

void TfrLancamento::edCODTERCEIRODExit()
{
    // Three exits pass without a check: back to the debit account, a participant the account does
    // not ask for, and Esc. Without them the warning below would trap the user in the field.
    QWidget *foco = QApplication::focusWidget();
    if (foco == edDebito || !edCODTERCEIROD->isEnabled() || edCODTERCEIROD->GetExitEscape())
        return;
    if (edCODTERCEIROD->ValorInteger() != 0) {
        // This is the lock test that edCODEMPExit leaves out for accounts with a participant, as
        // it needs both codes.
        pExecutaBloqueio(edCODTERCEIROD);
        return;
    }
    MessageDlgQZM(QStringLiteral("Participante a débito não informado!"), mtWarning, mbOK);
    edCODTERCEIROD->setFocus();
}

void TfrLancamento::edCODTERCEIROCExit()
{
    // Mirror of the debit participant; here it is going back to the credit account that passes
    // without a check.
    QWidget *foco = QApplication::focusWidget();
    if (foco == edCredito || !edCODTERCEIROC->isEnabled() || edCODTERCEIROC->GetExitEscape())
        return;
    if (edCODTERCEIROC->ValorInteger() != 0) {
        pExecutaBloqueio(edCODTERCEIROC);
        return;
    }
    MessageDlgQZM(QStringLiteral("Participante a crédito não informado!"), mtWarning, mbOK);
    edCODTERCEIROC->setFocus();
}

void TfrLancamento::pHabilitaParticipante(bool clear)
{
    const int plano = PlanoContas();
    // Handles one side. The participant is enabled when BDPARTICIPANTE is above 0, and is emptied
    // only if the caller asked for it and the account takes none. A side without an account is
    // left as it stands.
    auto lado = [&](TEdit_Codigo_Search_QZM *conta, TEdit_Codigo_Search_QZM *part, QLabel *rot) {
        const int codigo = conta->ValorInteger();
        if (codigo <= 0)
            return;
        const bool exige = campoConta(this, plano, codigo, QStringLiteral("BDPARTICIPANTE")).toInt() > 0;
        part->setEnabled(exige);
        rot->setEnabled(exige);
        if (clear && !exige)
            part->clear();
    };
    lado(edDebito, edCODTERCEIROD, lbCODTERCEIROD);
    lado(edCredito, edCODTERCEIROC, lbCODTERCEIROC);
}

int TfrLancamento::GetTipoConta(int plano, int conta)
{
    // A negative result is turned into 0, so callers get a type of 0 or more.
    const int tipo = TContasPlanosMGR::getTipoConta(this, plano, conta);
    return tipo < 0 ? 0 : tipo;
}

void TfrLancamento::setHintConciliacaoAutomatica()
{
    const QString hint = spConciliacaoAut->isChecked() ? QStringLiteral("Busca conciliação automática - Ativada")
                                                       : QStringLiteral("Busca conciliação automática - Desativada");
    // A button inside a Toolbar gets its hint through the toolbar; elsewhere the hint goes on the
    // button itself.
    if (Toolbar *tb = toolbarDe(spConciliacaoAut))
        tb->SetHint(spConciliacaoAut, hint);
    else
        spConciliacaoAut->setToolTip(hint);
}

// =====================================================================
// History, complement and value
// =====================================================================

void TfrLancamento::edCODTPHIEnter()
{
    // Proposes a history configured for the accounts typed. With both sides blank there is nothing
    // to look up.
    if (edDebito->IsBlank() && edCredito->IsBlank())
        return;
    // A blank side is passed as an empty QVariant and not as 0, so the query can tell a missing
    // account from a code.
    const QVariant debito = edDebito->IsBlank() ? QVariant() : QVariant(edDebito->ValorInteger());
    const QVariant credito = edCredito->IsBlank() ? QVariant() : QVariant(edCredito->ValorInteger());
    FPlanosHistoricoDAO->Select_Consulta(edCODEMP->GetCodPlanoEmpresa(tcPlanoHistorico),
                                         edCODEMP->GetCodPlanoEmpresa(tcConfOnline),
                                         edCODEMP->GetCodPlanoEmpresa(tcPlanoContas), debito, credito);
    if (lbCODTPHI->Congelado() || !lancamento::podeFocar(edCODTPHI))
        return;
    // A new entry takes the proposal each time the field is entered. A stored entry takes it only
    // when its history is blank, so what was saved is not replaced.
    if (!FieldsContainer->IsNovo()) {
        if (edCODTPHI->IsBlank())
            SetValorHistoricoConfig();
    } else {
        SetValorHistoricoConfig();
    }
}

// Copies the history of the query's current row into the edit. The same code is not set or
// validated again, and when there is no proposal a 0 in the edit becomes blank.
void TfrLancamento::SetValorHistoricoConfig()
{
    const bool temLinha = FPlanosHistoricoDAO->Active() && !FPlanosHistoricoDAO->IsEmpty();
    const int codigo = temLinha ? FPlanosHistoricoDAO->GetCODTPHI() : 0;
    if (codigo > 0) {
        if (edCODTPHI->ValorInteger() != codigo) {
            edCODTPHI->SetValorInteger(codigo);
            edCODTPHI->Validar();
        }
    } else if (edCODTPHI->ValorInteger() == 0) {
        edCODTPHI->clear();
    }
}

void TfrLancamento::MoveHistorico(TNavegacaoHistorico direcao)
{
    // The row moves only when the edit already shows a history. With a blank edit the first key
    // press shows the current row instead of skipping it.
    if (FPlanosHistoricoDAO->Active() && !FPlanosHistoricoDAO->IsEmpty() && !edCODTPHI->IsBlank()) {
        if (direcao == ntNext) {
            FPlanosHistoricoDAO->Next();
            // Stepping past the end returns to the last row, so the walk stops there and does not
            // wrap round.
            if (FPlanosHistoricoDAO->EOF())
                FPlanosHistoricoDAO->Last();
        } else {
            FPlanosHistoricoDAO->Prior();
        }
    }
    SetValorHistoricoConfig();
    edCODTPHI->setToolTip(edCODTPHI->Descricao());
}

bool TfrLancamento::edCODTPHIKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // All three shortcuts need Ctrl and no other modifier: Left and Right walk through the
    // proposed histories, and F9 opens the history query with both account edits as parameters.
    if (shift != Qt::ControlModifier)
        return false;
    if (key == Qt::Key_Left) {
        MoveHistorico(ntPrior);
        return true;
    }
    if (key == Qt::Key_Right) {
        MoveHistorico(ntNext);
        return true;
    }
    if (key == Qt::Key_F9) {
        TListaObj params;
        params.AddRef(edDebito).AddRef(edCredito);
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaHistPlanoHistoricos"), edCODTPHI, params);
        return true;
    }
    return false;
}

void TfrLancamento::edCODTPHIBeforeSearch(TCamposProcurar &campos)
{
    // edCODTPHIAfterSearch reads this column from the record found, so the search has to bring it
    // along.
    campos.AdicionarCampo(QStringLiteral("BDPULACOMPL"));
}

void TfrLancamento::edCODTPHIAfterSearch()
{
    // A history marked with BDPULACOMPL takes no complement. The rest of the handler follows from
    // this flag: the complement is disabled, the focus moves past it, and its text is cleared.
    const bool pula = lancamento::verdadeiro(edCODTPHI->Campo(QStringLiteral("BDPULACOMPL")));
    // The focus is read before the complement is disabled, because Qt takes the focus away from a
    // control that gets disabled and the answer would then be wrong.
    const bool noHistorico = QApplication::focusWidget() == edCODTPHI || QApplication::focusWidget() == edCOMPL;
    edCOMPL->setEnabled(!pula && !lbCOMPL->Congelado());
    lbCOMPL->setEnabled(!pula);
    if (!edCOMPL->isEnabled() && noHistorico) {
        // The first control in this order that can take the focus gets it, so disabled fields are
        // stepped over.
        QList<QWidget *> seguintes = {edDCTO, cbTipoFCont, edLOTE, cbTipoLancFilial};
        if (gbConstar->isEnabled())
            seguintes << ckDLPA;
        seguintes << edDESCRICAO;
        for (QWidget *w : seguintes)
            if (lancamento::podeFocar(w)) {
                focaDepois(w);
                break;
            }
    }
    // Skipping the complement empties it unless it is frozen. Otherwise a history whose text
    // contains an asterisk is copied into the complement, replacing what was there, for the user
    // to complete.
    if (pula) {
        if (!lbCOMPL->Congelado())
            edCOMPL->clear();
    } else if (pnHist->text().contains(QLatin1Char('*'))) {
        edCOMPL->setPlainText(pnHist->text());
    }
    // The last field is compared before and after it is recomputed. Only the change to the history
    // field triggers the OK, so running another search while it already is the last field does not
    // confirm the entry again.
    QWidget *antes = FieldsContainer->getLastEdit();
    SetLastEdit();
    // The history became the last field: the entry is complete, confirm it.
    if (antes != edCODTPHI && FieldsContainer->getLastEdit() == edCODTPHI && spOK->isEnabled() && noHistorico)
        QMetaObject::invokeMethod(
            this, [this] { spOKClick(); }, Qt::QueuedConnection);
}

void TfrLancamento::edCODTPHIExit()
{
    // A history chosen earlier may have switched the complement off; with the history blank again,
    // the user needs it back.
    if (edCODTPHI->IsBlank() && !lbCOMPL->Congelado()) {
        lbCOMPL->setEnabled(true);
        edCOMPL->setEnabled(true);
    }
    SetLastEdit();
}

void TfrLancamento::OnEnterComplemento()
{
    // With the history disabled the user cannot search it again, so a text with an asterisk is
    // copied when the complement is entered.
    if (!edCODTPHI->isEnabled() && pnHist->text().contains(QLatin1Char('*')))
        edCOMPL->setPlainText(pnHist->text());
    spAtalho->setEnabled(true);
    // The four real-estate texts of a side are valid only while its account is a development
    // account. Once it is not, they are emptied, and shortcuts 17 to 24 and the text macros stop
    // inserting old data.
    if (edCredito->IsBlank() || !edCredito->GetContaEmpreendimentosImob()) {
        FEmpreendimentoC.clear();
        FUnidImobiliariaC.clear();
        FAdquirenteC.clear();
        FNrContratoC.clear();
    }
    if (edDebito->IsBlank() || !edDebito->GetContaEmpreendimentosImob()) {
        FEmpreendimentoD.clear();
        FUnidImobiliariaD.clear();
        FAdquirenteD.clear();
        FNrContratoD.clear();
    }
    // A list that is already built is put back at its end, so Ctrl+Left starts from there again
    // each time the field is entered.
    if (!FMontaListCompl && !FLancamentoDAO->getComplementoListItens().isEmpty())
        FLancamentoDAO->getComplementoListPosicionaFim();
}

bool TfrLancamento::edCOMPLKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // The text shortcuts come first; the Ctrl+arrow keys are tried only if no shortcut used the
    // key.
    if (KeyUpComplemento(edCOMPL, key, shift))
        return true;
    if (shift == Qt::ControlModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // The list of earlier complements is read on first use and not again until the flag is
        // raised, which spares a query on each key press.
        if (FMontaListCompl) {
            FLancamentoDAO->getComplementoList(EmpresaDigitada());
            FLancamentoDAO->getComplementoListPosicionaFim();
            FMontaListCompl = false;
        }
        const QString texto = key == Qt::Key_Left ? FLancamentoDAO->getComplementoListPriorValue()
                                                  : FLancamentoDAO->getComplementoListNextValue();
        edCOMPL->setPlainText(texto);
        edCOMPL->moveCursor(QTextCursor::End);
        return true;
    }
    return false;
}

void TfrLancamento::edCOMPLExit()
{
    spAtalho->setEnabled(false);
    fValidaDadosLancamento(edCODTPHI, tfvComplemento);
}

// Turns a key and its modifiers into the number of a shortcut and runs it. Ctrl+F11 gives 9, the
// debit centre's code, and Shift+F6 gives 15, the debit participant's BDCGCTER. Numbers 1, 3, 6, 8
// and 11 have no key here and are reached through the menu actions.
bool TfrLancamento::KeyUpComplemento(QObject *sender, int key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(sender);
    const bool alt = shift.testFlag(Qt::AltModifier);
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    const bool shf = shift.testFlag(Qt::ShiftModifier);
    int tag = -1;
    // Shift on its own is good for F6 alone; Shift with another function key matches nothing and
    // is passed on.
    if (shift == Qt::ShiftModifier) {
        if (key == Qt::Key_F6)
            tag = 15;
    } else {
        switch (key) {
        case Qt::Key_F8:
            if (!shf && !alt)
                tag = 0;
            break;
        case Qt::Key_F9:
            if (!alt)
                tag = 2;
            break;
        case Qt::Key_F2:
            if (!alt)
                tag = 4;
            break;
        case Qt::Key_F3:
            if (!alt)
                tag = 5;
            break;
        case Qt::Key_F11:
            if (!alt && !ctrl)
                tag = 7;
            else if (ctrl && !alt && !shf)
                tag = 9;
            break;
        case Qt::Key_F12:
            if (!alt && !ctrl)
                tag = 10;
            else if (ctrl && !alt && !shf)
                tag = 12;
            break;
        case Qt::Key_F6:
            // The four uses of F6 differ only by modifier, so the whole combination is compared.
            // Ctrl+F6, for example, is not a shortcut.
            if (shift == Qt::NoModifier)
                tag = 13;
            else if (shift == Qt::AltModifier)
                tag = 14;
            else if (shift == (Qt::AltModifier | Qt::ShiftModifier))
                tag = 16;
            break;
        case Qt::Key_F1:
            if (shift == Qt::NoModifier)
                tag = 17;
            else if (shift == Qt::AltModifier)
                tag = 18;
            break;
        case Qt::Key_F4:
            if (shift == Qt::NoModifier)
                tag = 19;
            else if (shift == Qt::AltModifier)
                tag = 20;
            break;
        case Qt::Key_F5:
            if (shift == (Qt::ControlModifier | Qt::AltModifier))
                tag = 21;
            break;
        case Qt::Key_F7:
            if (shift == Qt::AltModifier)
                tag = 22;
            break;
        case Qt::Key_F10:
            if (shift == Qt::ControlModifier)
                tag = 23;
            else if (shift == Qt::AltModifier)
                tag = 24;
            break;
        default:
            break;
        }
    }
    // Rejects both an unmatched key (-1) and a number beyond the actions created so far, so the
    // lookup below stays inside the list.
    if (tag < 0 || tag >= FAtalhos.size())
        return false;
    OnClickAtalho(FAtalhos.at(tag));
    return true;
}

void TfrLancamento::OnClickAtalho(QAction *item)
{
    if (!item)
        return;
    // The number to insert travels in the action's data, so the menu and the keyboard end in the
    // same place.
    const QString texto = SetComplemento(item->data().toInt());
    if (texto.isEmpty())
        return;
    // textCursor() returns a copy: the text goes in at the cursor, replacing any selection, and
    // the copy has to be set back for the caret to end up after it.
    QTextCursor c = edCOMPL->textCursor();
    c.insertText(texto);
    edCOMPL->setTextCursor(c);
}

// Gives the text of a shortcut with one space after it, ready for further typing. A field that is
// empty, disabled or not valid gives an empty text, and OnClickAtalho then inserts nothing.
QString TfrLancamento::SetComplemento(int index)
{
    auto deConta = [](TEdit_Codigo_Search_QZM *e, const char *coluna) {
        if (!e->isEnabled() || e->text().trimmed().isEmpty() || !e->Vale())
            return QString();
        return e->Campo(QLatin1String(coluna)).toString();
    };
    auto deParticipante = [](TEdit_Codigo_Search_QZM *e, const char *coluna) {
        if (!e->isEnabled() || e->text().trimmed().isEmpty() || !e->Vale())
            return QString();
        return e->Campo(QLatin1String(coluna)).toString().trimmed();
    };
    // The centre's code is taken as typed and needs no valid record, unlike the name and nickname
    // above.
    auto deCodigoCC = [](TEdit_Codigo_Search_QZM *e) {
        return e->isEnabled() ? e->text().trimmed() : QString();
    };
    const QDate data = dtDATA->GetData();
    QString texto;
    // The numbers must agree with those in KeyUpComplemento, with the positions in FAtalhos and
    // with the range 7 to 12 that pHabilitaAtalhosCC hides.
    switch (index) {
    case 0: texto = deConta(edDebito, "BDNOMCTA"); break;
    case 1: texto = deConta(edDebito, "BDAPECTA"); break;
    case 2: texto = deConta(edCredito, "BDNOMCTA"); break;
    case 3: texto = deConta(edCredito, "BDAPECTA"); break;
    case 4: texto = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString(); break;
    case 5: texto = dtDATA->GetData_MesAno_ComBarra(); break;
    // The previous month is counted on the real date: 15/01/2024 gives 12/2023, and 31/03/2024
    // becomes 29/02/2024 and so gives 02/2024.
    case 6: texto = data.isValid() ? data.addMonths(-1).toString(QStringLiteral("MM/yyyy")) : QString(); break;
    case 7: texto = deConta(edCCD, "BDNOMCTA"); break;
    case 8: texto = deConta(edCCD, "BDAPECTA"); break;
    case 9: texto = deCodigoCC(edCCD); break;
    case 10: texto = deConta(edCCC, "BDNOMCTA"); break;
    case 11: texto = deConta(edCCC, "BDAPECTA"); break;
    case 12: texto = deCodigoCC(edCCC); break;
    case 13: texto = deParticipante(edCODTERCEIROD, "BDNOMETER"); break;
    case 14: texto = deParticipante(edCODTERCEIROC, "BDNOMETER"); break;
    case 15: texto = deParticipante(edCODTERCEIROD, "BDCGCTER"); break;
    case 16: texto = deParticipante(edCODTERCEIROC, "BDCGCTER"); break;
    case 17: texto = FEmpreendimentoD; break;
    case 18: texto = FEmpreendimentoC; break;
    case 19: texto = FUnidImobiliariaD; break;
    case 20: texto = FUnidImobiliariaC; break;
    case 21: texto = FAdquirenteD; break;
    case 22: texto = FAdquirenteC; break;
    case 23: texto = FNrContratoD; break;
    case 24: texto = FNrContratoC; break;
    default: break;
    }
    if (texto.trimmed().isEmpty())
        return texto;
    return texto + QLatin1Char(' ');
}

// The entry's own BDCOMPL has priority. When it is null or empty, the complement is looked up in
// its separate table by company and key.
QString TfrLancamento::getComplemento()
{
    if (!FLancamentoDAO->Active() || FLancamentoDAO->IsEmpty())
        return QString();
    const Field campo = FLancamentoDAO->FN(QStringLiteral("BDCOMPL"));
    if (!campo.IsNull() && !campo.AsString().isEmpty())
        return campo.AsString();
    return FZORV_EMPRESAS_COMPLMGRDAO->GetComplemento(int(FLancamentoDAO->FN(QStringLiteral("BDCODEMP")).AsInteger()),
                                                      FLancamentoDAO->FN(QStringLiteral("BDCHAVE")).AsInteger());
}

// Shortcuts 7 to 12 are the cost-centre ones, so they appear only while the direct centre button
// is enabled, together with the two separators around them. The size test allows for a list that
// is not fully built.
void TfrLancamento::pHabilitaAtalhosCC()
{
    const bool cc = spCC100->isEnabled();
    for (int tag = 7; tag <= 12 && tag < FAtalhos.size(); ++tag)
        FAtalhos.at(tag)->setVisible(cc);
    for (QAction *a : pmAtalho->actions())
        if (a->isSeparator() && (a->objectName() == QStringLiteral("sep6") || a->objectName() == QStringLiteral("sep12")))
            a->setVisible(cc);
}

QString TfrLancamento::OnAlterandoM(const TEditComplementoItem &) const
{
    const QDate d = dtDATA->GetData();
    // Characters 3 to 9 of the formatted date are month and year: 15/03/2024 gives 03/2024. An
    // invalid date gives an empty text.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")).mid(3, 7) : QString();
}

QString TfrLancamento::OnAlterandoN(const TEditComplementoItem &) const
{
    const QDate d = dtDATA->GetData();
    return d.isValid() ? d.addMonths(-1).toString(QStringLiteral("MM/yyyy")) : QString();
}

// Finds the account's nickname from the code in the control the item points to. A control that is
// gone, is not a line edit or is blank gives an empty text, as does an unknown account.
QString TfrLancamento::OnAlterandoDebito(const TEditComplementoItem &item)
{
    auto *e = qobject_cast<QLineEdit *>(item.Controle.data());
    if (!e || e->text().trimmed().isEmpty())
        return QString();
    return campoConta(this, PlanoContas(), e->text().trimmed().toInt(), QStringLiteral("BDAPECTA")).toString();
}

QString TfrLancamento::OnAlterandoEmpreendD(const TEditComplementoItem &) const { return FEmpreendimentoD; }
QString TfrLancamento::OnAlterandoEmpreendC(const TEditComplementoItem &) const { return FEmpreendimentoC; }
QString TfrLancamento::OnAlterandoUnidImobD(const TEditComplementoItem &) const { return FUnidImobiliariaD; }
QString TfrLancamento::OnAlterandoUnidImobC(const TEditComplementoItem &) const { return FUnidImobiliariaC; }
QString TfrLancamento::OnAlterandoAdquirenteD(const TEditComplementoItem &) const { return FAdquirenteD; }
QString TfrLancamento::OnAlterandoAdquirenteC(const TEditComplementoItem &) const { return FAdquirenteC; }
QString TfrLancamento::OnAlterandoNrContratoD(const TEditComplementoItem &) const { return FNrContratoD; }
QString TfrLancamento::OnAlterandoNrContratoC(const TEditComplementoItem &) const { return FNrContratoC; }

namespace {
// Value, history and complement: freezing the third is refused.
bool podeCongelarTerceiro(TLabel_Padrao_QZM *clicado, TLabel_Padrao_QZM *a, TLabel_Padrao_QZM *b)
{
    // Unfreezing always passes. With value and history frozen, a click on the complement is
    // refused; with only one of them frozen it goes through.
    if (clicado->Congelado() || !(a->Congelado() && b->Congelado()))
        return true;
    DlgInfOk(QStringLiteral("O valor, o histórico e o complemento não podem ser congelados simultaneamente"));
    return false;
}
} // namespace

bool TfrLancamento::lbVALORClick() { return podeCongelarTerceiro(lbVALOR, lbCODTPHI, lbCOMPL); }

bool TfrLancamento::lbCODTPHIClick() { return podeCongelarTerceiro(lbCODTPHI, lbVALOR, lbCOMPL); }

bool TfrLancamento::lbCOMPLClick() { return podeCongelarTerceiro(lbCOMPL, lbVALOR, lbCODTPHI); }

void TfrLancamento::lbVALORAfterClickCongela() { ShowMsgValorCongelado(); }

void TfrLancamento::ShowMsgValorCongelado()
{
    if (lbVALOR->Congelado() && spTotLan->isChecked())
        DlgInfOk(QStringLiteral("O campo valor está congelado, neste caso não será apresentado os saldos."));
}

void TfrLancamento::edVALORChange()
{
    if (m_carregando)
        return;
    // The Y620 button needs a value above zero. The test is repeated on entering the field,
    // because leaving it switches the button off.
    spY620->setEnabled(edVALOR->GetValor() > Currency());
}

void TfrLancamento::edVALOREnter()
{
    SetControlesTransferenciaLancamento();
    spY620->setEnabled(edVALOR->GetValor() > Currency());
    pHabilitaComplementos();
    const bool temPlanoCC = PlanoCentroCustos() > 0;
    const bool naoZero = !edVALOR->GetValor().isZero();
    // A split needs an account on that side, a value other than zero, a cost-centre plan and
    // direct centres switched off. The buttons work while the value has the focus: edVALORExit
    // disables both.
    spRateioDebito->setEnabled(!edDebito->IsBlank() && naoZero && !spCC100->isChecked() && temPlanoCC);
    spRateioCredito->setEnabled(!edCredito->IsBlank() && naoZero && !spCC100->isChecked() && temPlanoCC);
    if (spTotLan->isChecked()) {
        PuxaSaldosDebito();
        PuxaSaldosCredito();
    }
}

void TfrLancamento::edVALORExit()
{
    spY620->setEnabled(false);
    // The screens open only for valid data and a normal exit. Esc and Page Down mean the user is
    // leaving or saving in another way, so nothing may pop up then.
    if (fValidaDadosLancamento(edDebito, tfvValor) && !FieldsContainer->GetEscapeVisto() &&
        !FieldsContainer->GetPageDownVisto() && !edVALOR->GetExitEscape()) {
        // The complements the entry still misses, one screen at a time, then
        // the split editors (queued after them).
        pAbreComplementosAutomaticos();
        pAbreRateioAutomatico();
    }
    // Runs on every exit, valid or not: the branch choice is refreshed and the buttons that belong
    // to the value field go off.
    SetEnabledTipoLancFilial();
    pDesabilitaComplementos();
    spRateioDebito->setEnabled(false);
    spRateioCredito->setEnabled(false);
}

bool TfrLancamento::edVALORKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // F8 and F9 count as handled even when the split button is disabled, so they do not reach
    // another handler from this field.
    if (key == Qt::Key_F8 && shift == Qt::NoModifier) {
        if (spRateioDebito->isEnabled())
            spRateioDebitoClick();
        return true;
    }
    if (key == Qt::Key_F9 && shift == Qt::NoModifier) {
        if (spRateioCredito->isEnabled())
            spRateioCreditoClick();
        return true;
    }
    if (key == Qt::Key_F11 && shift == Qt::AltModifier) {
        // Takes the difference shown on the screen as the value. The label's last character and
        // the thousands dots are removed before parsing, so 1.234,56 followed by one character
        // becomes 1234,56. The sign is dropped, and a zero or unreadable text leaves the value
        // alone.
        QString texto = lbDiferencaDt->text();
        texto.chop(1);
        texto.remove(QLatin1Char('.'));
        const std::optional<Currency> v = Currency::tryParse(texto.trimmed());
        if (v && !v->isZero())
            edVALOR->SetValor(*v < Currency() ? -*v : *v);
        return true;
    }
    return false;
}

void TfrLancamento::spFormulasRelatorioClick()
{
    spFormulasRelatorio->setProperty("tag", spFormulasRelatorio->isChecked() ? 1 : 0);
    pHabilitaFormulasRel();
}

void TfrLancamento::spNeClick()
{
    spNe->setProperty("tag", spNe->isChecked() ? 1 : 0);
    pHabilitaNE();
}

void TfrLancamento::pHabilitaFormulasRel()
{
    const bool ligado = spFormulasRelatorio->isChecked();
    QWidget *foco = QApplication::focusWidget();
    // The focus is settled before anything is disabled. When it is outside this screen it goes to
    // the key.
    if (!foco || !isAncestorOf(foco))
        edCHAVE->setFocus();
    foco = QApplication::focusWidget();
    // When the group is switched off with the focus inside it, the focus is moved out first, to
    // the description if it can be used and otherwise to the key.
    if (!ligado && foco && gbConstar->isAncestorOf(foco)) {
        if (edDESCRICAO->isEnabled())
            edDESCRICAO->setFocus();
        else
            edCHAVE->setFocus();
    }
    lbConstarNa->setEnabled(ligado);
    gbConstar->setEnabled(ligado);
    for (QCheckBox *c : {static_cast<QCheckBox *>(ckDLPA), static_cast<QCheckBox *>(ckDMPL),
                         static_cast<QCheckBox *>(CKDOAR), static_cast<QCheckBox *>(CKDFC),
                         static_cast<QCheckBox *>(CKDVA), static_cast<QCheckBox *>(CKBE),
                         static_cast<QCheckBox *>(ckLalur)}) {
        // Boxes that are switched off are also unticked, so a disabled box cannot keep a mark that
        // would still count.
        c->setEnabled(ligado);
        if (!ligado)
            c->setChecked(false);
    }
    // For a stored entry that came from another module the focus goes straight to the first box,
    // once the group is enabled.
    if (getTipoLancamentoOnline(TipoLancamentoCarregado()) && !FieldsContainer->IsNovo() && gbConstar->isEnabled())
        ckDLPA->setFocus();
    SetLastEdit();
}

void TfrLancamento::pHabilitaNE()
{
    const bool ligado = spNe->isChecked();
    lbDESCRICAO->setEnabled(ligado);
    edDESCRICAO->setEnabled(ligado);
    if (ligado && getTipoLancamentoOnline(TipoLancamentoCarregado()) && !FieldsContainer->IsNovo())
        edDESCRICAO->setFocus();
    SetLastEdit();
}

// =====================================================================
// Direct cost centres, apportionment, floating counterpart
// =====================================================================

QString TfrLancamento::edCCDGetReferencia() { return QStringLiteral("BDCODCENTRO = %1").arg(PlanoCentroCustos()); }

QString TfrLancamento::edCCCGetReferencia() { return QStringLiteral("BDCODCENTRO = %1").arg(PlanoCentroCustos()); }

int TfrLancamento::QtdRateios(int side) const
{
    // Side 0 is the debit and any other number the credit. A missing or closed manager counts as
    // having no shares.
    TDAOFactory *m = side == 0 ? static_cast<TDAOFactory *>(FLanCC_DEBDAO) : static_cast<TDAOFactory *>(FLanCC_CREDAO);
    return m && m->Active() ? m->RecordCount() : 0;
}

void TfrLancamento::spCC100Click()
{
    // By now the click has already toggled the button, so the state before it is read from the tag
    // property. restaura uses it to undo a click that is refused.
    const bool ligado = spCC100->property("tag").toInt() == 1;
    auto restaura = [this, ligado] { spCC100->setChecked(ligado); };
    const int tipo = TipoLancamentoCarregado();
    // A stored entry that came from another module, or was posted to a destination, may not change
    // its cost-centre mode.
    if (!FieldsContainer->IsNovo() && (getTipoLancamentoOnline(tipo) || FLancadoDestino)) {
        restaura();
        return;
    }
    // The user is asked only when a side has two or more shares, since a real split would be lost.
    // A single share is replaced without a question.
    if (!ligado && (QtdRateios(0) > 1 || QtdRateios(1) > 1)) {
        if (MessageDlgQZM(QStringLiteral("Já existe rateios para esse lançamento. Deseja realmente lançar a 100%?"),
                          mtConfirmation, mbYesNo) != mrYes) {
            restaura();
            return;
        }
        pLimpaRateioMemoria(0);
        pLimpaRateioMemoria(1);
    }
    if (!ligado) {
        // The centre edits are switched before the button's state is settled; pHabilitaContasCC
        // then refines them below, reading the final state.
        pHabilitaLancamentoCC(true);
        spCC100->setProperty("tag", 1);
        spCC100->setChecked(true);
    } else {
        pHabilitaLancamentoCC(false);
        spCC100->setProperty("tag", 0);
        spCC100->setChecked(false);
    }
    if (!spCC100->isChecked()) {
        edCCD->clear();
        edCCC->clear();
    }
    pHabilitaContasCC();
    const bool temPlanoCC = PlanoCentroCustos() > 0;
    const bool naoZero = !edVALOR->GetValor().isZero();
    // The split buttons belong to the value field, so turning direct centres off from elsewhere
    // does not enable them until the value is entered.
    const bool noValor = QApplication::focusWidget() == edVALOR;
    spRateioDebito->setEnabled(!edDebito->IsBlank() && naoZero && noValor && !spCC100->isChecked() && temPlanoCC);
    spRateioCredito->setEnabled(!edCredito->IsBlank() && naoZero && noValor && !spCC100->isChecked() && temPlanoCC);
}

void TfrLancamento::pHabilitaLancamentoCC(bool enabled)
{
    if (!enabled) {
        edCCD->clear();
        edCCC->clear();
        pnCCD->clear();
        pnCCC->clear();
    }
    auto lado = [enabled](TLabel_Padrao_QZM *rot, QWidget *edit) {
        // Switching off also unfreezes the label, so a centre that was just cleared does not stay
        // frozen. Switching on keeps a frozen centre's edit disabled.
        if (!enabled && rot->Congelado())
            rot->Congelar(false);
        rot->setEnabled(enabled);
        edit->setEnabled(enabled && !rot->Congelado());
    };
    lado(lbCCD, edCCD);
    lado(lbCCC, edCCC);
}

void TfrLancamento::pHabilitaContasCC()
{
    // Three states: without a plan everything is off; with direct centres each side depends on its
    // account; with the button up, a centre edit stays usable only if it already holds a code.
    if (!spCC100->isEnabled()) {
        pHabilitaLancamentoCC(false);
    } else if (spCC100->isChecked()) {
        const int plano = PlanoContas();
        const bool naoPermite = lancamento::verdadeiro(edCODEMP->Campo(QStringLiteral("BDNAOPERMITERATEIOGRUPO")));
        auto lado = [&](TEdit_Codigo_Search_QZM *conta, TEdit_Codigo_Search_QZM *cc, TLabel_Padrao_QZM *rot) {
            const int codigo = conta->ValorInteger();
            const QVariant grupo = campoConta(this, plano, codigo, QStringLiteral("BDGRUPOCTA"));
            // With the company's group restriction on, group 2 keeps the centre disabled and group
            // 3 enables it; without the restriction any account will do. An unreadable group
            // counts as 0 and is refused under the restriction.
            const bool habilita = codigo >= 1 && !rot->Congelado() && (!naoPermite || grupo.toInt() > 2);
            cc->setEnabled(habilita);
            if (!habilita && !rot->Congelado())
                cc->clear();
        };
        lado(edDebito, edCCD, lbCCD);
        lado(edCredito, edCCC, lbCCC);
        // Direct centres and shares exclude each other, so entering this mode empties the shares
        // in memory on both sides.
        pLimpaRateioMemoria(0);
        pLimpaRateioMemoria(1);
    } else {
        edCCD->setEnabled(!edDebito->IsBlank() && edDebito->ValorInteger() > 0 && edCCD->ValorInteger() > 0 &&
                          !lbCCD->Congelado());
        edCCC->setEnabled(!edCredito->IsBlank() && edCredito->ValorInteger() > 0 && edCCC->ValorInteger() > 0 &&
                          !lbCCC->Congelado());
    }
    const bool direto = spCC100->isEnabled() && spCC100->isChecked();
    lbCCD->setEnabled(direto);
    lbCCC->setEnabled(direto);
    // When the company asks for apportionment to open by itself, the centre edits no longer accept
    // an empty result from the search.
    const bool abreRateio = lancamento::verdadeiro(edCODEMP->Campo(QStringLiteral("BDABRIRRATEIO")));
    edCCD->SetAceitaRetornoNulo(!abreRateio);
    edCCC->SetAceitaRetornoNulo(!abreRateio);
}

void TfrLancamento::pLimpaRateioMemoria(int side)
{
    // The side must be selected first, as getLancamentoCC returns the manager of the selected
    // side. Rows are then deleted from the top until none is left.
    FLancamentoDAO->SetLancamentoCC_DEBCRE(side);
    TDAOFactory *m = FLancamentoDAO->getLancamentoCC();
    if (!m || !m->Active())
        return;
    m->First();
    while (!m->IsEmpty())
        m->Delete(true, true);
}

void TfrLancamento::pLancamentoCC()
{
    // Applies to direct centres alone; in split mode the shares come from the apportionment screen
    // and must not be replaced.
    if (!FLancamentoDAO->Active() || !spCC100->isEnabled() || !spCC100->isChecked())
        return;
    // A new entry is a row being inserted, not yet among the dataset's rows.
    ClientDataSet &ds = FLancamentoDAO->DataSet();
    if (ds.State() != dsInsert && ds.State() != dsEdit && ds.IsEmpty())
        return;
    // The shares refer to the entry by its key, so nothing is written until the key is known.
    if (FLancamentoDAO->FN(QStringLiteral("BDCHAVE")).AsInteger() <= 0)
        return;
    // The entry manager writes one row per side with the whole value (none
    // for a side without a centre), replacing what the side held.
    const int plano = PlanoCentroCustos();
    // Each side's manager is put in place before setCC100 is called for that side. A blank centre
    // is passed as 0.
    FLancamentoDAO->SetLancamentoCC(0, FLanCC_DEBDAO);
    FLancamentoDAO->setCC100(plano, edCCD->IsBlank() ? 0 : edCCD->ValorInteger(), 0);
    FLancamentoDAO->SetLancamentoCC(1, FLanCC_CREDAO);
    FLancamentoDAO->setCC100(plano, edCCC->IsBlank() ? 0 : edCCC->ValorInteger(), 1);
}

void TfrLancamento::pAbreRateioAutomatico()
{
    // One step per side, after the complements queued before them; each
    // reads the screen as it is when its turn comes.
    EnfileiraAberturas({[this] { return pAbreRateioAutomaticoLado(0); },
                        [this] { return pAbreRateioAutomaticoLado(1); }});
}

// Decides whether the split editor opens by itself for one side, and returns whether it did. A
// side without an account, or a company without a cost-centre plan, is passed over without a
// message.
bool TfrLancamento::pAbreRateioAutomaticoLado(int side)
{
    if (PlanoCentroCustos() <= 0)
        return false;
    TEdit_Codigo_Search_QZM *conta = side == 0 ? edDebito : edCredito;
    TEdit_Codigo_Search_QZM *cc = side == 0 ? edCCD : edCCC;
    if (conta->IsBlank() || conta->text().trimmed().isEmpty())
        return false;
    const int codigo = conta->ValorInteger();
    const int plano = PlanoContas();
    const qint64 chave = edCHAVE->text().trimmed().toLongLong();
    const bool preparado = FLancamentoDAO->getPreparacaoRateio(this, EmpresaDigitada(), GetRefMicro(), chave, codigo,
                                                               side, edVALOR->GetValor());
    // Two ways to qualify: the manager has a prepared split and no direct centre is in use, or
    // else the company (BDABRIRRATEIO) or the account (BDCTARATEIO) asks for the editor.
    bool qualifica = preparado && (cc->ValorInteger() == 0 || !cc->isEnabled());
    if (!qualifica)
        qualifica = lancamento::verdadeiro(edCODEMP->Campo(QStringLiteral("BDABRIRRATEIO"))) ||
                    lancamento::verdadeiro(campoConta(this, plano, codigo, QStringLiteral("BDCTARATEIO")));
    if (!qualifica)
        return false;
    // pAbreRateio would refuse these accounts with a message. The test is made here first so that
    // an opening the user did not ask for ends quietly.
    if (lancamento::verdadeiro(edCODEMP->Campo(QStringLiteral("BDNAOPERMITERATEIOGRUPO")))) {
        const QVariant grupo = campoConta(this, plano, codigo, QStringLiteral("BDGRUPOCTA"));
        if (grupo.isValid() && !grupo.isNull() && grupo.toInt() <= 2)
            return false;
    }
    // Direct centres make a split pointless, and a focus on the key means that the user has moved
    // on to another entry.
    if (spCC100->isChecked() || QApplication::focusWidget() == edCHAVE)
        return false;
    return pAbreRateio(side);
}

namespace {
// True when the company restricts by group and the account's group is below 3. An account whose
// group cannot be read is not refused.
bool naoPermiteRateio(TfrLancamento &tela, TEdit_Codigo_Search_QZM *conta)
{
    if (!lancamento::verdadeiro(tela.edCODEMP->Campo(QStringLiteral("BDNAOPERMITERATEIOGRUPO"))))
        return false;
    const QVariant grupo = campoConta(&tela, tela.PlanoContas(), conta->ValorInteger(), QStringLiteral("BDGRUPOCTA"));
    return grupo.isValid() && !grupo.isNull() && grupo.toInt() < 3;
}
} // namespace

void TfrLancamento::spRateioDebitoClick() { pAbreRateio(0); }

void TfrLancamento::spRateioCreditoClick() { pAbreRateio(1); }

bool TfrLancamento::pAbreRateio(int side)
{
    QToolButton *botao = side == 0 ? spRateioDebito : spRateioCredito;
    // With the button down the parameter array carries the copy source.
    botao->setDown(true);
    // setCamposListaObj reads the button's state, so the call has to sit between the two setDown
    // lines, and the button is released before any message can appear.
    setCamposListaObj();
    botao->setDown(false);
    if (side == 0 && (edDebito->ValorInteger() == 0 || edDebito->IsBlank()) &&
        (edCredito->ValorInteger() == 0 || edCredito->IsBlank())) {
        DlgWarOk(QStringLiteral("Você deve informar os campos Débito e Crédito !"));
        dtDATA->setFocus();
        return false;
    }
    if (naoPermiteRateio(*this, side == 0 ? edDebito : edCredito)) {
        DlgInfOk(QStringLiteral("Não é permitido fazer o rateio nas contas de ativo, passivo e patrimônio líquido. "
                                "Verificar o cadastro de empresas a aba planos."));
        return false;
    }
    // The side's manager is selected only once the refusals are past, and before the editor opens,
    // so that the editor works on the right side's shares.
    FLancamentoDAO->SetLancamentoCC(side, side == 0 ? FLanCC_DEBDAO : FLanCC_CREDAO);
    TPackages_Padrao_QZM pkg(this);
    return AbreTelaComplemento(QStringLiteral("TfrLanRateio"), nullptr, FListaObj, &pkg) != nullptr;
}

void TfrLancamento::spContraPartidaFlutuanteClick()
{
    if (!spContraPartidaFlutuante->isEnabled())
        return;
    pMostraContaFlutuante();
}

void TfrLancamento::pMostraContaFlutuante()
{
    auto *dlg = new TfrContraPartidaFlutuante(this);
    TPackagesUtil::Exibe(dlg, nullptr, TListaObj(), {});
}

void TfrLancamento::spPlaLancClick()
{
    // The spreadsheet import needs a company; without one the user is warned and nothing opens.
    if (edCODEMP->text().trimmed().isEmpty()) {
        DlgWarOk(QStringLiteral("Empresa não cadastrada ou não informada"));
        return;
    }
    TPackages_Padrao_QZM pkg(this);
    pkg.CarregaFormParamsObj(QStringLiteral("TfrImportacaoPlanilha"), this, FListaObj);
}

} // namespace zorv
