// The template entry screen: validation, field editing, the value
// calculator, the toggles and the apportionment buttons.

#include "entries/uCadLancPlanilhas.h"

#include "entries/TLancamentoPlanilhaMGR.h"
#include "entries/uLancamento_Comum.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TParserPlanilhaZorvanta.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace zorv {

namespace {
// 0 or blank.
bool cadLancPlanilhasVazio(const TEdit_Codigo_Search_QZM *e) { return e->IsBlank() || e->ValorInteger() == 0; }
} // namespace

// =====================================================================
// Validation
// =====================================================================

bool TfrCadLancPlanilhas::fValidaDadosLancamento(QWidget *focusControl, bool validaTudo)
{
    // Failures are collected rather than returned one at a time, so a single message lists them
    // all. An entry may have just one account: the first rule fails only when both are empty, and
    // the second only when the two numbers match, as with 10 and 10.
    QStringList linhas;
    // 1-2. Accounts.
    if (cadLancPlanilhasVazio(edDEBITO) && cadLancPlanilhasVazio(edCREDITO))
        linhas << QStringLiteral("> Contas Débito e/ou Crédito não informadas.");
    else if (edDEBITO->ValorInteger() == edCREDITO->ValorInteger())
        linhas << QStringLiteral("> Contas Débito e Crédito iguais.");
    // 3. Value.
    if (edVALOR->GetValor().isZero())
        linhas << QStringLiteral("> Valor do lançamento igual a 0.");
    // 4-6. Participants.
    const bool terD = edCODTERCEIROD->isEnabled();
    // The edit's enabled state stands for "this account asks for a participant". Enabling or
    // disabling it elsewhere therefore changes what validation demands.
    const bool terC = edCODTERCEIROC->isEnabled();
    if (terD && cadLancPlanilhasVazio(edCODTERCEIROD))
        linhas << QStringLiteral("> Participante a débito não informado.");
    if (terC && cadLancPlanilhasVazio(edCODTERCEIROC))
        linhas << QStringLiteral("> Participante a credito não informado.");
    // The number alone does not identify a participant: number 7 on both sides is a clash only if
    // TipoCodigo is also the same.
    if (terD && terC && edCODTERCEIROD->ValorInteger() == edCODTERCEIROC->ValorInteger() &&
        edCODTERCEIROD->TipoCodigo() == edCODTERCEIROC->TipoCodigo())
        linhas << QStringLiteral("> Participante débito e crédito iguais.");
    // 7. Direct cost centres, both sides while the toggle is down.
    if (Ligado(spCC100)) {
        auto invalido = [](TEdit_Codigo_Search_QZM *e) {
            return e->Codigo().trimmed() == QLatin1String("0") || e->ValorInteger() == 0 || !e->Vale();
        };
        if (invalido(edCCD))
            linhas << QStringLiteral("> Código Centro de Custo Débito inválido.");
        if (invalido(edCCC))
            linhas << QStringLiteral("> Código Centro de Custo Crédito inválido.");
    }
    // 8-9. Participants found.
    if (terD && edCODTERCEIROD->ValorInteger() > 0 && !edCODTERCEIROD->Vale())
        linhas << QStringLiteral("> Participante débito inválido.");
    // The test for a number above zero keeps an empty participant, already reported as not
    // informed, from being reported a second time as invalid.
    if (terC && edCODTERCEIROC->ValorInteger() > 0 && !edCODTERCEIROC->Vale())
        linhas << QStringLiteral("> Participante crédito inválido.");
    // 10. History, on confirmation only.
    if (validaTudo &&
        (edCODTPHI->Codigo().trimmed() == QLatin1String("0") || edCODTPHI->ValorInteger() == 0 || !edCODTPHI->Vale()))
        linhas << QStringLiteral("> Código do Histórico inválido.");

    if (linhas.isEmpty())
        return true;
    DlgWarOk(QStringLiteral("Inconsistência no dados digitados. Verifique o(s) item(s)\n") + linhas.join(QLatin1Char('\n')));
    // The focus moves only if the control can take it; the result is false either way.
    if (focusControl && lancamento::podeFocar(focusControl))
        focusControl->setFocus();
    return false;
}

// =====================================================================
// Template, accounts and cost centres
// =====================================================================

void TfrCadLancPlanilhas::edCODPLANILHAExit()
{
    // The result is not used, so an unknown template does not hold the user in the edit.
    edCODPLANILHA->Vale();
    spCC100->setEnabled(PossuiPlanoCentros());
    // A disabled toggle must not stay down: validation reads its tag and would go on demanding
    // cost centres that the template has no plan for.
    if (!spCC100->isEnabled())
        Liga(spCC100, false);
    if (ParserPlanilhaZorvanta)
        ParserPlanilhaZorvanta->setEmpresa(0);
}

// Both sides are looked at whichever account changed. BDPARTICIPANTE equal to 1 enables the side's
// participant edit and its label, and another value disables them.
void TfrCadLancPlanilhas::DecideParticipantes()
{
    const int plano = PlanoContas();
    for (bool debito : {true, false}) {
        TEdit_Codigo_Search_QZM *conta = debito ? edDEBITO : edCREDITO;
        // A side without an account keeps its present state here; the exit handlers clear and
        // disable its participant.
        if (conta->ValorInteger() <= 0)
            continue;
        const bool pede =
            TContasPlanosMGR::GetCampoConta(this, plano, conta->ValorInteger(), QStringLiteral("BDPARTICIPANTE")).toInt() == 1;
        (debito ? edCODTERCEIROD : edCODTERCEIROC)->setEnabled(pede);
        (debito ? lbCODTERCEIROD : lbCODTERCEIROC)->setEnabled(pede);
    }
}

void TfrCadLancPlanilhas::edDEBITOChange() { DecideParticipantes(); }

void TfrCadLancPlanilhas::edCREDITOChange() { DecideParticipantes(); }

// A side's direct cost centre is open only when the template allows centres, the toggle is down
// and the account is filled. The edit, its button, its panel and its label change together.
void TfrCadLancPlanilhas::HabilitaCentroDireto(bool debito)
{
    TEdit_Codigo_Search_QZM *conta = debito ? edDEBITO : edCREDITO;
    TEdit_Codigo_Search_QZM *cc = debito ? edCCD : edCCC;
    const bool on = spCC100->isEnabled() && Ligado(spCC100) && !conta->IsBlank();
    for (QWidget *w : std::initializer_list<QWidget *>{cc, debito ? spCCD : spCCC, debito ? pnCCD : pnCCC,
                                                        debito ? static_cast<QWidget *>(lbCCD) : lbCCC})
        w->setEnabled(on);
    // Clearing the code as the edit closes keeps a centre the user can no longer reach from
    // counting in the test for equal centres.
    if (!on) {
        cc->SetCodigo(QString());
        cc->Validar();
    } else if (m_saidaAdiante && !cc->hasFocus()) {
        // Enabled as the account was left: the next field typed is the side's cost centre.
        cc->setFocus();
    }
}

void TfrCadLancPlanilhas::edDEBITOExit()
{
    HabilitaCentroDireto(true);
    // DecideParticipantes skips empty accounts, so the participant of a removed debit account has
    // to be cleared and disabled here. The focus then goes straight to the credit account, as the
    // debit side has nothing more to type.
    if (cadLancPlanilhasVazio(edDEBITO)) {
        edCODTERCEIROD->SetCodigo(QString());
        edCODTERCEIROD->Validar();
        edCODTERCEIROD->setEnabled(false);
        lbCODTERCEIROD->setEnabled(false);
        edCREDITO->setFocus();
    }
    // One centre cannot serve both sides. The test for zero comes first because two empty centres
    // would otherwise look equal.
    if (edCCD->ValorInteger() != 0 && edCCD->ValorInteger() == edCCC->ValorInteger()) {
        DlgWarOk(QStringLiteral("Centro de custo já utilizado para rateio Crédito"));
        edCCD->setFocus();
    }
}

// Mirrors the debit exit, but an empty credit sends the focus on to the formula. The test for
// equal centres is left to edCCCExit, when the credit centre has been typed.
void TfrCadLancPlanilhas::edCREDITOExit()
{
    HabilitaCentroDireto(false);
    if (cadLancPlanilhasVazio(edCREDITO)) {
        edCODTERCEIROC->SetCodigo(QString());
        edCODTERCEIROC->Validar();
        edCODTERCEIROC->setEnabled(false);
        lbCODTERCEIROC->setEnabled(false);
        edFormula->setFocus();
    }
}

void TfrCadLancPlanilhas::edCCCExit()
{
    if (edCCC->ValorInteger() != 0 && edCCC->ValorInteger() == edCCD->ValorInteger()) {
        DlgWarOk(QStringLiteral("Centro de custo já utilizado para rateio Débito"));
        edCCC->setFocus();
    }
}

// =====================================================================
// History and complement
// =====================================================================

QString TfrCadLancPlanilhas::edCODTPHIGetReferencia()
{
    // Limits the history search to the template's plan: plan 3 gives " bdcodhist = 3". With no
    // template the plan is 0, so the condition is still well formed.
    return QStringLiteral(" bdcodhist = ") + QString::number(PlanoHistoricos());
}

void TfrCadLancPlanilhas::edCODTPHIAfterSearch()
{
    const QString texto = edCODTPHI->Descricao();
    // An asterisk in the history's description marks text to be completed, so the whole text goes
    // to the complement for editing. Without one the complement is left as it is.
    if (texto.contains(QLatin1Char('*')))
        edCOMPL->SetTexto(texto);
}

QString TfrCadLancPlanilhas::OnAlterandoM(const TEditComplementoItem &) const
{
    // 15 March 2024 gives "03/2024"; an invalid date gives an empty text.
    return dtDATA->GetData().isValid() ? dtDATA->GetData().toString(QStringLiteral("MM/yyyy")) : QString();
}

QString TfrCadLancPlanilhas::OnAlterandoN(const TEditComplementoItem &) const
{
    // addMonths crosses the year and shortens the day where needed, so 31 March 2024 gives
    // "02/2024" and 10 January 2024 gives "12/2023".
    const QDate d = dtDATA->GetData();
    return d.isValid() ? d.addMonths(-1).toString(QStringLiteral("MM/yyyy")) : QString();
}

QString TfrCadLancPlanilhas::OnAlterandoConta(const TEditComplementoItem &item) const
{
    // The cast gives null both for a missing control and for one of another type, so either case
    // ends in an empty text.
    auto *conta = qobject_cast<TEdit_Codigo_Search_QZM *>(item.Controle.data());
    if (!conta || conta->IsBlank())
        return QString();
    return TContasPlanosMGR::GetCampoConta(const_cast<TfrCadLancPlanilhas *>(this), PlanoContas(), conta->ValorInteger(),
                                           QStringLiteral("BDAPECTA"))
        .toString();
}

// =====================================================================
// Formula, value and the calculator
// =====================================================================

void TfrCadLancPlanilhas::edFormulaChange()
{
    // Formula and typed value exclude each other. A formula of blanks only counts as none and
    // leaves the value open for typing.
    const bool semFormula = edFormula->text().trimmed().isEmpty();
    edVALOR->setEnabled(semFormula);
    lbVALOR->setEnabled(semFormula);
}

bool TfrCadLancPlanilhas::edFormulaExit()
{
    const QString formula = edFormula->text().trimmed();
    if (formula.isEmpty() || !ParserPlanilhaZorvanta)
        return true;
    try {
        ParserPlanilhaZorvanta->setEmpresa(0);
        const Currency v = ParserPlanilhaZorvanta->execute(edCODPLANILHA->ValorInteger(), formula, true);
        // A result of zero does not overwrite the value already shown.
        if (!v.isZero())
            edVALOR->SetValor(v);
        return true;
    } catch (const EFormulaPlanilha &e) {
        DlgWarOk(TParserPlanilhaZorvanta::TextoErro(e.erro()));
        edFormula->setFocus();
        // Error positions count from 1 and cursor positions from 0, so an error at 5 puts the
        // cursor at 4. A position of 0 or less leaves the cursor alone.
        if (e.posicao() > 0)
            edFormula->setCursorPosition(e.posicao() - 1);
        return false;
    }
}

void TfrCadLancPlanilhas::edVALOREnter()
{
    // Each visit to the edit starts a new calculation, so a total left from earlier cannot alter
    // the next value.
    FTipoOperacaoLancamento = 0;
    FValorOperacoesLancamento = Currency();
}

bool TfrCadLancPlanilhas::edVALORKeyDown(QKeyEvent *event)
{
    // The keypad's operators; the main keyboard's + and - keep the edit's own steps.
    if (!(event->modifiers() & Qt::KeypadModifier) || FieldsContainer->GetEscapeVisto())
        return false;
    const Currency v = edVALOR->GetValor();
    // A reference, so the assignments below change the running total itself.
    Currency &a = FValorOperacoesLancamento;
    switch (event->key()) {
    case Qt::Key_Asterisk:
        FTipoOperacaoLancamento = 3;
        // A zero total means this is the first number, which is stored as it is; multiplying it by
        // zero would lose it.
        a = a.isZero() ? v : (v * a).rounded(4);
        break;
    case Qt::Key_Plus:
        FTipoOperacaoLancamento = 1;
        a = v + a;
        break;
    case Qt::Key_Minus:
        FTipoOperacaoLancamento = 2;
        // For 10 - 3 - 2 the first key stores 10, the second leaves 7, and leaving the edit with 2
        // gives 5.
        a = a.isZero() ? v : a - v;
        break;
    case Qt::Key_Slash:
        FTipoOperacaoLancamento = 4;
        // A zero divisor is skipped and the total stays as it was.
        if (a.isZero())
            a = v;
        else if (!v.isZero())
            a = a / v;
        break;
    default: return false;
    }
    // The next number typed replaces the one shown.
    edVALOR->selectAll();
    return true;
}

Currency TfrCadLancPlanilhas::AplicaOperacao(Currency v) const
{
    // The stored total is the left operand, which matters for subtraction and division: 80, the
    // slash key, then 4 gives 80 / 4 = 20.
    const Currency a = FValorOperacoesLancamento;
    switch (FTipoOperacaoLancamento) {
    case 1: return v + a;
    case 2: return a - v;
    case 3: return v * a;
    case 4: return v.isZero() ? v : a / v;
    default: return v;
    }
}

void TfrCadLancPlanilhas::edVALORExit()
{
    // The history rule is left out, since that rule applies on confirmation. A failed check skips
    // the apportionment but not the pending calculation below.
    const bool valido = fValidaDadosLancamento(edDEBITO, false);
    if (valido && !FieldsContainer->GetEscapeVisto()) {
        // A blank or non-numeric key converts to 0.
        const qint64 chave = edCHAVE->Codigo().trimmed().toLongLong();
        const int planilha = edCODPLANILHA->ValorInteger();
        for (int lado = 0; lado < 2; ++lado) {
            TEdit_Codigo_Search_QZM *conta = lado == 0 ? edDEBITO : edCREDITO;
            TEdit_Codigo_Search_QZM *cc = lado == 0 ? edCCD : edCCC;
            if (conta->IsBlank())
                continue;
            if (!FLancPlaDAO->getRateios(planilha, GetRefMicro(), chave, conta->ValorInteger(), lado, edVALOR->GetValor()))
                continue;
            // A direct cost centre already typed takes the side.
            if (cc->isEnabled() && (cc->IsBlank() || cc->ValorInteger() != 0))
                continue;
            (lado == 0 ? spRateioDebito : spRateioCredito)->click();
        }
    }
    if (!FValorOperacoesLancamento.isZero()) {
        const Currency v = edVALOR->GetValor();
        // Dividing by zero is left undone, so the edit keeps its zero while the pending operation
        // is still dropped.
        if (FTipoOperacaoLancamento != 4 || !v.isZero()) {
            // The result is cut to two decimals and cannot go below zero: 10 / 3 shows 3.33, and 5
            // - 8 shows 0.
            const Currency r = AplicaOperacao(v).rounded(2);
            edVALOR->SetValor(r.isNegative() ? Currency() : r);
        }
        // Cleared after use, so leaving the edit again does not apply the same operation twice.
        FTipoOperacaoLancamento = 0;
        FValorOperacoesLancamento = Currency();
    }
}

// =====================================================================
// Toolbar
// =====================================================================

bool TfrCadLancPlanilhas::Ligado(const QToolButton *b) const { return b->property("tag").toInt() == 1; }

void TfrCadLancPlanilhas::Liga(QToolButton *b, bool on)
{
    // The tag is what Ligado reads, and the checked state is what the user sees. Setting both here
    // keeps them from drifting apart.
    b->setProperty("tag", on ? 1 : 0);
    b->setChecked(on);
}

void TfrCadLancPlanilhas::HabilitaRateios()
{
    // The value must have the focus as well as be non-zero, so the answer changes as the user
    // moves about and has to be worked out again. These states also govern edVALORExit, because
    // click() does nothing on a disabled button.
    const bool base = !edVALOR->GetValor().isZero() && edVALOR->hasFocus() && !Ligado(spCC100) && PossuiPlanoCentros();
    spRateioDebito->setEnabled(base && !edDEBITO->IsBlank());
    spRateioCredito->setEnabled(base && !edCREDITO->IsBlank());
}

void TfrCadLancPlanilhas::FormKeyDown(QKeyEvent *event)
{
    // The base class handles the key first, so the button states are worked out from what the key
    // left behind.
    TfrDigitacao_Padrao_QZM::FormKeyDown(event);
    HabilitaRateios();
}

void TfrCadLancPlanilhas::spCC100Click()
{
    Liga(spCC100, !Ligado(spCC100));
    if (!Ligado(spCC100))
        for (TEdit_Codigo_Search_QZM *e : {edCCD, edCCC}) {
            e->SetCodigo(QString());
            e->Validar();
        }
    // Each side is decided alone: with the toggle down and only a debit account typed, the debit
    // centre opens and the credit centre stays closed and empty.
    for (bool debito : {true, false}) {
        TEdit_Codigo_Search_QZM *conta = debito ? edDEBITO : edCREDITO;
        TEdit_Codigo_Search_QZM *cc = debito ? edCCD : edCCC;
        const bool on = Ligado(spCC100) && conta->ValorInteger() > 0;
        for (QWidget *w : std::initializer_list<QWidget *>{cc, debito ? spCCD : spCCC, debito ? pnCCD : pnCCC,
                                                            debito ? static_cast<QWidget *>(lbCCD) : lbCCC})
            w->setEnabled(on);
        if (!on && !cc->IsBlank()) {
            cc->SetCodigo(QString());
            cc->Validar();
        }
    }
    // Direct centres and splits are alternatives, so flipping the toggle also changes whether the
    // apportionment buttons may be used.
    HabilitaRateios();
}

void TfrCadLancPlanilhas::AbreRateio(int lado)
{
    TListaObj params;
    params.AddRef(FLancPlaDAO).AddRef(edCODPLANILHA).AddRef(edDEBITO).AddRef(edCREDITO).AddRef(edVALOR).AddRef(edCHAVE);
    // The side is not in the parameter list; it travels in the DAO, so it must be set before the
    // viewer is loaded.
    FLancPlaDAO->SetCentroCusto_DEBCRE(lado);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLanPlanilhaRateios"), this, params);
}

void TfrCadLancPlanilhas::spRateioDebitoClick()
{
    if (cadLancPlanilhasVazio(edDEBITO) && cadLancPlanilhasVazio(edCREDITO)) {
        DlgWarOk(QStringLiteral("Você deve informar os campos Débito e/ou Crédito !"));
        dtDATA->setFocus();
        return;
    }
    AbreRateio(0);
}

void TfrCadLancPlanilhas::spRateioCreditoClick() { AbreRateio(1); }

void TfrCadLancPlanilhas::spLoteClick()
{
    Liga(spLote, !Ligado(spLote));
    const bool on = Ligado(spLote);
    // Releasing the toggle clears the lot, so no number stays behind in a disabled edit.
    if (!on)
        edLOTE->clear();
    lbLOTE->setEnabled(on);
    edLOTE->setEnabled(on);
}

// Switching off also unticks the boxes, and switching on again does not bring the old ticks back.
void TfrCadLancPlanilhas::HabilitaFlags(bool ligado)
{
    lbConstarNa->setEnabled(ligado);
    gbConstar->setEnabled(ligado);
    for (QCheckBox *c : std::initializer_list<QCheckBox *>{ckDLPA, ckDMPL, CKDOAR, CKDFC, CKDVA, CKBE, ckLalur}) {
        c->setEnabled(ligado);
        if (!ligado)
            c->setChecked(false);
    }
}

void TfrCadLancPlanilhas::spFormulasRelatorioClick()
{
    // With the focus outside this screen, it is first brought to edCHAVE so the steps below start
    // from a known control.
    if (!QApplication::focusWidget() || !isAncestorOf(QApplication::focusWidget()))
        edCHAVE->setFocus();
    Liga(spFormulasRelatorio, !Ligado(spFormulasRelatorio));
    const bool on = Ligado(spFormulasRelatorio);
    QWidget *foco = QApplication::focusWidget();
    // The focus leaves the group before its boxes are disabled; otherwise Qt would choose where it
    // goes. The note is preferred when it is open, and edCHAVE is the fallback.
    if (!on && foco && (foco == gbConstar || gbConstar->isAncestorOf(foco))) {
        if (edDESCRICAO->isEnabled())
            edDESCRICAO->setFocus();
        else
            edCHAVE->setFocus();
    }
    HabilitaFlags(on);
    SetLastEdit();
}

// Only the enabled state changes; unlike the flags, a typed note keeps its text when the edit is
// closed.
void TfrCadLancPlanilhas::HabilitaNota(bool ligado)
{
    lbDESCRICAO->setEnabled(ligado);
    edDESCRICAO->setEnabled(ligado);
}

void TfrCadLancPlanilhas::spNeClick()
{
    Liga(spNe, !Ligado(spNe));
    HabilitaNota(Ligado(spNe));
    // Must follow the enabling, because SetLastEdit chooses among the controls that are enabled at
    // that moment.
    SetLastEdit();
}

void TfrCadLancPlanilhas::SetLastEdit()
{
    // The order is the priority, and the first control able to take the focus wins. With the note
    // closed and the flags open, ckLalur becomes the last edit; with both closed, it is edCOMPL.
    // If none qualifies, the previous setting stays.
    for (QWidget *w : std::initializer_list<QWidget *>{edDESCRICAO, ckLalur, edCOMPL})
        if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            FieldsContainer->setLastEdit(w);
            return;
        }
}

} // namespace zorv
