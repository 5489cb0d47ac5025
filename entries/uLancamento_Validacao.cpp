// The entry screen's checks before an entry is saved: the rule list of the
// entry, duplicates, the complement limit, period locks, the questions about
// the SPED transaction and the company's activity start, an incomplete
// apportionment, and the debit/credit differences of the day and of the
// transaction.

#include "entries/uLancamento.h"
#include "entries/uLancamento_Comum.h"
#include "entries/LancamentoConsultas.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TPlanosHistoricoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/rtl/Guarda.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"

#include <QCheckBox>
#include <QScopedValueRollback>
#include <QSet>
#include <QToolButton>

namespace zorv {

namespace {

const QString kCabecalho = QStringLiteral("Inconsistência nos dados digitados. Verifique o(s) seguinte(s) item(s):");
// The limit is compared with QString::size(), which counts UTF-16 units, so a character outside
// the basic plane takes two of them.
const int kLimiteComplemento = 32700;

// The value of the value edit as the rules see it: the edit's own reading,
// except that a negative (which the edit refuses and reads as 0) keeps its
// sign, so that it is reported as negative and not as a value of 0.
Currency valorDigitado(const TEdit_Numerico_Padrao_QZM *ed)
{
    // Whatever the edit can read is final; the rest of the function only deals with text the edit
    // itself gives no reading for.
    if (const std::optional<Currency> lido = ed->Interpretar())
        return *lido;
    const QString t = ed->text().trimmed();
    // The text may be a formula, as the edit accepts them: "=10-15" is evaluated without its
    // equals sign and yields -5, while plain text is parsed as an amount.
    const std::optional<Currency> v = t.startsWith(QLatin1Char('='))
                                          ? TEdit_Numerico_Padrao_QZM::AvaliarExpressao(t.mid(1))
                                          : Currency::tryParse(t);
    // The sign is tested after rounding to the edit's decimals. With two decimals, -0,001 rounds
    // to zero and is not reported as negative.
    if (v && v->rounded(ed->DigitosDecimais()).isNegative())
        return v->rounded(ed->DigitosDecimais());
    // Unreadable text, and a refused amount that is not negative, end up as zero, so the rule list
    // reports them as a value equal to 0.
    return Currency();
}

// The rows of a satellite manager on one side (every row when the table has
// no side column).
int linhasDoLado(TDAOFactory *m, int lado)
{
    // A manager that is null, closed or empty has no rows for the side, and leaving here keeps the
    // cursor calls below off such a manager.
    if (!m || !m->Active() || m->IsEmpty())
        return 0;
    if (!m->DataSet().FindField(QStringLiteral("BDDEBCRE")))
        return m->RecordCount();
    int n = 0;
    // Counting walks the manager's own cursor, so the current row is remembered first and put back
    // at the end; otherwise a check would change the row the rest of the screen is working on.
    const ClientDataSet::Bookmark marca = m->DataSet().GetBookmark();
    for (m->First(); !m->EOF(); m->Next())
        if (m->FN(QStringLiteral("BDDEBCRE")).AsInteger() == lado)
            ++n;
    if (marca)
        m->DataSet().GotoBookmark(marca);
    return n;
}

// Development and unit of the first real-estate row of a side.
struct Imovel {
    // Tells a row whose codes are both 0 from no row at all, since the two codes are 0 in either
    // case.
    bool existe = false;
    qint64 empreendimento = 0;
    qint64 unidade = 0;
};

// Only the first row of the side counts; later rows of the same side are not looked at. The cursor
// is restored after the search, also when it stops early.
Imovel imovelDoLado(TDAOFactory *m, int lado)
{
    Imovel i;
    if (!m || !m->Active() || m->IsEmpty())
        return i;
    const ClientDataSet::Bookmark marca = m->DataSet().GetBookmark();
    for (m->First(); !m->EOF(); m->Next()) {
        if (m->FN(QStringLiteral("BDDEBCRE")).AsInteger() != lado)
            continue;
        i.existe = true;
        i.empreendimento = m->FN(QStringLiteral("BDCODEMPREENDIMENTO")).AsInteger();
        i.unidade = m->FN(QStringLiteral("BDCODIGOUNIIMOB")).AsInteger();
        break;
    }
    if (marca)
        m->DataSet().GotoBookmark(marca);
    return i;
}

// A code edit's code is known to be wrong (looked up now when it changed).
bool codigoInvalido(TEdit_Codigo_Search_QZM *ed)
{
    // A blank code is not wrong here. Whether the field must be filled in is a separate rule, so
    // the user does not get an "invalid" message for something merely missing.
    if (ed->IsBlank())
        return false;
    // Vale() has to come first: the inconsistency flag is read only once the code has been
    // accepted there.
    return !ed->Vale() || ed->GetInconsistencia();
}

// The sum of the split rows of a side, and how many there are.
struct SomaRateio {
    // The count is kept beside the total because a split with one row or none is not questioned,
    // whatever its total.
    int linhas = 0;
    Currency total;
};

// Adds up all the rows without looking at a side column, because the caller passes the debit split
// and the credit split as two separate managers.
SomaRateio somaRateio(TDAOFactory *m)
{
    SomaRateio s;
    if (!m || !m->Active() || m->IsEmpty())
        return s;
    const ClientDataSet::Bookmark marca = m->DataSet().GetBookmark();
    for (m->First(); !m->EOF(); m->Next()) {
        ++s.linhas;
        s.total += m->FN(QStringLiteral("BDVALOR")).AsCurrency();
    }
    if (marca)
        m->DataSet().GotoBookmark(marca);
    return s;
}

} // namespace

// Without the tick the result is an invalid date even if the edit still holds one, so callers can
// use isValid() to ask whether the entry is extemporaneous.
QDate TfrLancamento::DataExtemporanea() const
{
    return ckLancaExtemporaneo->isChecked() ? dtDataExtemporaneo->GetData() : QDate();
}

// Rule 10 of the rule list accepts a transaction only when this gives 0; any other number is taken
// as the type of the generated entry that owns it.
int TfrLancamento::TipoOnlineTransacao(Connection &c, int empresa, qint64 transacao)
{
    return tipoOnlineDaTransacao(c, empresa, transacao);
}

// =====================================================================
// Confirmation
// =====================================================================

void TfrLancamento::FieldsContainerValidateOK(TFieldsContainer &, bool &prInconsistencia)
{
    // A post left open by a confirmation that never reached its end.
    DescartaGravacao();
    // The flag starts clear and the steps only ever raise it. Steps 1 and 2 raise it and go on, so
    // the user may see further messages in the same pass; the later steps leave at once after
    // refusing.
    prInconsistencia = false;
    const bool novo = FLancamentoDAO->GetState() == sdInsertDAO || FieldsContainer->IsNovo();
    // Stays false for a new entry, where the container is not even asked for changes; only a
    // stored entry counts as altered.
    wGetAlter = !novo && FieldsContainer->Alterado(false);
    FChaveInformada = ChaveDigitada();
    const int empresa = EmpresaDigitada();
    // A reference and not a copy, so the questions of step 5 compare with whatever step 3 has left
    // in the record.
    TRecordTransacao &rt = FTransacao->FRecordTransacao;

    // 1. Duplicates of a new entry (the other checks still run).
    if (novo && getLancamentosIguais())
        prInconsistencia = true;

    // 2. The complement's limit.
    if (edCOMPL->toPlainText().size() > kLimiteComplemento) {
        DlgWarOk(QStringLiteral("Informe um complemento com menos de 32700 caracteres!"));
        prInconsistencia = true;
    }

    // 3. The SPED transaction typed.
    const qint64 transacao = edTransacao->ValorInteger();
    if (transacao > 0) {
        // The transaction is read again only when its number differs from the one in the record,
        // which also keeps the previous shares set below from being recomputed at each
        // confirmation.
        if (transacao != rt.Transacao) {
            FTransacao->SetTransacao(QString::number(empresa), transacao, 0, QDate(), QDate(), -1, false);
            if (!novo && FLancamentoDAO->Active() && !FLancamentoDAO->IsEmpty()) {
                // The stored entry is in the totals read: its share is what the post moves.
                const Currency valor = FLancamentoDAO->GetVALOR();
                // The stored entry's value counts on each side that has an account. An entry of
                // 100,00 with only a debit account gives 100,00 and zero; with both accounts it
                // gives 100,00 on both sides.
                rt.VlrDebitoAnt = FLancamentoDAO->GetDEBITO() > 0 ? valor : Currency();
                rt.VlrCreditoAnt = FLancamentoDAO->GetCREDITO() > 0 ? valor : Currency();
            }
        }
    } else {
        // With no transaction typed the record is cleared before step 5 reads it, and the field is
        // released from its frozen state.
        FTransacao->LimpaRecordTransacao();
        FieldsContainer->SetCongelado(edTransacao, false);
    }

    // Every early exit after this point goes through here. Besides refusing the entry, it stops
    // the container from moving to its first edit, so the focus stays where the failed check has
    // put it.
    auto recusa = [&] {
        prInconsistencia = true;
        FieldsContainer->SetCanFocusFirstEdit(false);
    };

    // 4. Locks and the rule list.
    if (LancamentoBloqueado(true) || !fValidaDadosLancamento(edDebito, tfvValidateOk)) {
        // The lock check runs first, and a locked entry never reaches the rule list, so the user
        // gets one reason at a time. The rule list runs at its strictest level here, the one that
        // also enables the branch, real-estate and Carnê-Leão rules.
        recusa();
        return;
    }

    // 5. Questions: a "Não" goes back to the date.
    const QDate data = dtDATA->GetData();
    const QDate extemporanea = DataExtemporanea();
    // Returns true to go on. On any other answer it has already moved the focus and refused the
    // entry, so the callers simply return. The questions are chained: a later one is asked only
    // when the earlier ones were answered "Sim".
    auto pergunta = [&](const QString &texto) {
        if (MessageDlgQZM(texto, mtInformation, mbYesNo) == mrYes)
            return true;
        if (lancamento::podeFocar(dtDATA))
            dtDATA->setFocus();
        recusa();
        return false;
    };
    // A transaction without a stored date raises no question; the same holds for the
    // extemporaneous date below.
    if (rt.DataLancAnt.isValid() && rt.DataLancAnt != data &&
        !pergunta(QStringLiteral("A data do lançamento está diferente da informada na transação Sped. Deseja "
                                 "continuar o lançamento e alterar a data desta transação?")))
        return;
    // Unticking the extemporaneous box also leads here: the current date is then invalid, which
    // differs from the valid one stored with the transaction.
    if (rt.DataExtemporaneoAnt.isValid() && rt.DataExtemporaneoAnt != extemporanea &&
        !pergunta(QStringLiteral("A data do lançamento extemporâneo está diferente da informada na transação Sped. "
                                 "Deseja continuar o lançamento e alterar a data?")))
        return;
    // A negative value means there is no previous choice to compare with. The test cannot be for
    // zero, because 0 is a real position of the combo box.
    if (rt.ContabilizacaoAnt >= 0 && rt.ContabilizacaoAnt != cbCONTABILIZACAO->currentIndex() &&
        !pergunta(QStringLiteral("A contabilização está diferente da informada na transação Sped. Deseja continuar o "
                                 "lançamento e alterar a contabilização?")))
        return;
    const QDate inicioEmpresa = TEmpresasMGR::GetDataInicioAtividade(this, empresa);
    // Only a date strictly before the start of activity is questioned; an entry on the very first
    // day passes without a question.
    if (inicioEmpresa.isValid() && data.isValid() && data < inicioEmpresa &&
        !pergunta(QStringLiteral("Data informada inferior à de início das atividades que se encontra no cadastro da "
                                 "empresa. Deseja continuar?")))
        return;
    // The branch's start date matters only when a side is posted to a branch and its code is
    // filled in. This comes in addition to the company's own check above.
    if (cbTipoLancFilial->currentIndex() > 0 && edFILIAL->ValorInteger() > 0) {
        const QDate inicioFilial = TEmpresasMGR::GetDataInicioAtividade(this, edFILIAL->ValorInteger());
        if (inicioFilial.isValid() && data.isValid() && data < inicioFilial &&
            !pergunta(QStringLiteral("Data informada inferior à de início das atividades que se encontra no cadastro "
                                     "da empresa filial. Deseja continuar?")))
            return;
    }

    // 6. An extemporaneous date in a transaction with result accounts.
    if (rt.Transacao > 0 && extemporanea.isValid() &&
        FTransacao->GetPertenceGrupoResultado(true, QString::number(empresa), rt.Transacao,
                                              novo ? 0 : FLancamentoDAO->GetCHAVE())) {
        // The key handed to the check above is the entry's own, or 0 while it has none yet, as the
        // message speaks of the other entries of the transaction.
        DlgWarOk(QStringLiteral("Existem contas de resultado nos outros lançamentos, por esse motivo não é possível "
                                "informar a data do lançamento extemporâneo!"));
        if (lancamento::podeFocar(dtDataExtemporaneo))
            dtDataExtemporaneo->setFocus();
        recusa();
        return;
    }

    // 7. Rural-producer data required by an account.
    if (AbrirProdutorRural() && (!FZORV_EMPRESAS_TLPR->Active() || FZORV_EMPRESAS_TLPR->IsEmpty())) {
        // The entry is refused before the form is opened, so data filled in there does not save
        // it: the user has to confirm again, and this step then finds the rows. Step 8 works the
        // same way.
        recusa();
        if (QWidget *ultimo = FieldsContainer->getLastEdit(); lancamento::podeFocar(ultimo))
            ultimo->setFocus();
        spProdutorRuralClick();
        return;
    }

    // 8. Equity-method data required by an account.
    auto contaMEP = [&](int conta) {
        // The chart is consulted only for a side that has an account. The flag is compared as the
        // exact text TRUE, so an empty value means the account does not require the data.
        return conta > 0 &&
               TContasPlanosMGR::GetCampoConta(this, PlanoContas(), conta, QStringLiteral("BDCONTAMEP")).toString() ==
                   QStringLiteral("TRUE");
    };
    if ((contaMEP(edDebito->ValorInteger()) || contaMEP(edCredito->ValorInteger())) &&
        (!FZORV_EMPRESAS_TLY620DAO->Active() || FZORV_EMPRESAS_TLY620DAO->IsEmpty())) {
        recusa();
        if (QWidget *ultimo = FieldsContainer->getLastEdit(); lancamento::podeFocar(ultimo))
            ultimo->setFocus();
        spY620Click();
        return;
    }

    // 9. An apportionment that does not add up to the entry's value. "Não"
    //    keeps the entry and its split on screen, unsaved, to be put right.
    const Currency valor = TNumeric_QZM::GetArredonda(edVALOR->GetValor(), 2);
    // The entry's value and each split total are brought to two decimals before they are compared,
    // so both sides of the comparison have the same precision.
    struct Lado {
        TDAOFactory *rateio;
        TEdit_Codigo_Search_QZM *conta;
        const char *pergunta;
    };
    // The debit split is examined before the credit one, and the credit question appears only when
    // the debit split was in order or was accepted.
    const Lado lados[] = {
        {FLanCC_DEBDAO, edDebito, "Rateio a débito não fechou 100%, deseja salvar mesmo assim?"},
        {FLanCC_CREDAO, edCredito, "Rateio a crédito não fechou em 100%, deseja salvar mesmo assim?"},
    };
    for (const Lado &l : lados) {
        const SomaRateio s = somaRateio(l.rateio);
        // A side with a single row, with no rows or without an account is not questioned; the
        // check is about values divided among several rows.
        if (s.linhas <= 1 || l.conta->ValorInteger() <= 0)
            continue;
        // The rounding is applied to the sum and not to each row. Three rows of 33,333 add up to
        // 99,999, which becomes 100,00 and matches an entry of 100,00; rounded one by one they
        // would give 99,99.
        const Currency soma = TNumeric_QZM::GetArredonda(s.total, 2);
        // A total of zero is let through as well, so rows that carry no value do not raise the
        // question.
        if (soma == valor || soma.isZero())
            continue;
        // Only an explicit "Sim" saves the entry with an open split; every other result refuses
        // it.
        if (MessageDlgQZMBotoes(QString::fromUtf8(l.pergunta), mtWarning,
                                {{QStringLiteral("Sim"), mrYes}, {QStringLiteral("Não"), mrNo}}, mrNo) != mrYes) {
            if (lancamento::podeFocar(edVALOR))
                edVALOR->setFocus();
            recusa();
            return;
        }
    }

    // Steps 1 and 2 may have raised the flag without returning, so the permission to go to the
    // first edit follows the final result: granted after an accepted entry, withheld when a
    // duplicate or a long complement is still to be dealt with.
    FieldsContainer->SetCanFocusFirstEdit(!prInconsistencia);
}

// =====================================================================
// The rule list
// =====================================================================

bool TfrLancamento::fValidaDadosLancamento(QWidget *controle, TFieldValidacao nivel)
{
    // Moving the focus at the end of this method may set off handlers that validate again. Such a
    // nested call gets false at once, which keeps a second message from opening on top of the
    // first correction.
    if (FFocandoInconsistencia)
        return false;
    QStringList linhas;
    QWidget *foco = controle;
    // Collects a line and, when given a target, makes it the edit to focus. The last target wins:
    // with a zero value and an invalid history code both are listed, but the focus goes to the
    // history.
    auto falha = [&](const QString &linha, QWidget *alvo = nullptr) {
        linhas << linha;
        if (alvo)
            foco = alvo;
    };
    const int empresa = EmpresaDigitada();
    const int plano = PlanoContas();
    const int debito = edDebito->ValorInteger();
    const int credito = edCredito->ValorInteger();
    const bool filialAtivo = cbTipoLancFilial->isEnabled();
    const int ladoFilial = cbTipoLancFilial->currentIndex();
    // Remembers that the fault lies in the pair of accounts, because the choice of focus after the
    // message treats that case separately.
    bool falhaContas = false;

    // 1-3. Accounts.
    if (debito <= 0 && credito <= 0) {
        // No target is passed here; where the focus goes is decided after the message, since it
        // depends on the state of the branch fields.
        falha(QStringLiteral("> Contas Débito e/ou Crédito não informadas."));
        falhaContas = true;
    } else {
        // The type check below is left out for a pair that the equal-accounts branch takes over,
        // so such a pair is judged only by the rules for equal accounts.
        bool verificaTipo = true;
        if (debito == credito) {
            // Two blank participants both read as 0 and so count as equal. The same account on
            // both sides with different participants is an ordinary entry and goes on to the type
            // check.
            const bool participantesIguais = edCODTERCEIROD->ValorInteger() == edCODTERCEIROC->ValorInteger();
            const bool unidades = edDebito->GetContaUnidadeImob() && edCredito->GetContaUnidadeImob();
            if (participantesIguais || unidades) {
                verificaTipo = false;
                const Imovel d = imovelDoLado(FLanIncorpDAO, 0);
                // The real-estate rows are compared only from the tfvLancarA level on and only
                // when the debit side has a row; in the other cases the plainer rule below
                // decides.
                if (d.existe && nivel >= tfvLancarA) {
                    const Imovel c = imovelDoLado(FLanIncorpDAO, 1);
                    // With development 5 and unit 12 on the debit side, a credit of development 5
                    // clashes when its unit is 12 or 0, while unit 13 passes. A debit row without
                    // a unit clashes only with a credit row that has none either.
                    if (c.empreendimento == d.empreendimento &&
                        (c.unidade == 0 || (c.unidade == d.unidade && d.unidade != 0))) {
                        falha(QStringLiteral("> Empreendimentos e/ou unidades imobiliárias iguais."));
                        // The button is enabled so that the user can reach the rows that have to
                        // be changed.
                        spLanIncorporadoras->setEnabled(true);
                        falhaContas = true;
                    }
                } else if (!unidades && (!filialAtivo || (nivel >= tfvLancarA && ladoFilial == 0))) {
                    // Equal accounts are tolerated while a branch posting could still explain
                    // them: with the branch combo enabled they are refused only from tfvLancarA
                    // on, and only if no side has been chosen. Pairs of unit accounts are never
                    // refused by this line.
                    falha(QStringLiteral("> Contas débito/crédito e/ou participantes iguais."));
                    falhaContas = true;
                }
            }
        }
        if (verificaTipo) {
            // Only accounts of type 1 can receive an entry. The credit account is looked at only
            // when the debit one has no fault, so at most one of the two lines appears.
            if (debito > 0 && TContasPlanosMGR::getTipoConta(this, plano, debito) != 1)
                falha(QStringLiteral("> Conta Débito inválida."), edDebito);
            else if (credito > 0 && TContasPlanosMGR::getTipoConta(this, plano, credito) != 1)
                falha(QStringLiteral("> Conta Crédito inválida."), edCredito);
        }
    }

    // 4. Value.
    const Currency valor = valorDigitado(edVALOR);
    // The value comes from valorDigitado and not from the edit's own getter, which would turn a
    // negative amount into zero and make the second message unreachable.
    if (valor.isZero())
        falha(QStringLiteral("> Valor do lançamento igual a 0."), edVALOR);
    else if (valor.isNegative())
        falha(QStringLiteral("> Valor do lançamento negativo."), edVALOR);

    // 5. Participants required by the accounts.
    if (edCODTERCEIROD->isEnabled() && edCODTERCEIROD->ValorInteger() <= 0)
        falha(QStringLiteral("> Participante a débito não informado."), edCODTERCEIROD);
    // An enabled participant edit is what marks the participant as required, so a disabled one may
    // stay empty without being reported.
    if (edCODTERCEIROC->isEnabled() && edCODTERCEIROC->ValorInteger() <= 0)
        falha(QStringLiteral("> Participante a crédito não informado."), edCODTERCEIROC);

    // 6. Direct cost centres.
    if (spCC100->isChecked()) {
        // Blank cost centres pass, since codigoInvalido accepts them; only a code that was typed
        // and is wrong gets reported.
        if (codigoInvalido(edCCD))
            falha(QStringLiteral("> Código Centro de Custo Débito inválido."), edCCD);
        if (codigoInvalido(edCCC))
            falha(QStringLiteral("> Código Centro de Custo Crédito inválido."), edCCC);
    }

    // 7. Participants typed.
    if (edCODTERCEIROD->isEnabled() && edCODTERCEIROD->ValorInteger() > 0 && codigoInvalido(edCODTERCEIROD))
        falha(QStringLiteral("> Participante débito inválido."), edCODTERCEIROD);
    // Rule 5 handles codes of 0 or less and this one codes above 0, so a side is reported either
    // as missing or as invalid, but not as both.
    if (edCODTERCEIROC->isEnabled() && edCODTERCEIROC->ValorInteger() > 0 && codigoInvalido(edCODTERCEIROC))
        falha(QStringLiteral("> Participante crédito inválido."), edCODTERCEIROC);

    // 8. The branch the entry is posted to.
    if (nivel == tfvValidateOk && ladoFilial > 0) {
        const int filial = edFILIAL->ValorInteger();
        // The order keeps the look-ups for last: they run only for a positive code that is not the
        // company itself. The code must then be a branch of this company and also exist as a
        // company.
        const bool valida = filial > 0 && filial != empresa &&
                            TEmpresasMGR::getFilialEmpresa(this, QString::number(empresa), QString::number(filial), true) &&
                            TEmpresasMGR::fExisteEmpresa(this, filial, false);
        if (!valida)
            falha(QStringLiteral("> Código da empresa filial inválido ou não informado."), edFILIAL);
    }

    // 9. Transfer to another company.
    if (edCODEMPTRANS->isEnabled() && edCODEMPTRANS->ValorInteger() > 0) {
        // The two sides are tested independently, so a transfer with neither account gets both
        // lines, and the focus goes to the credit account as the later target.
        if (debito <= 0)
            falha(QStringLiteral("> Faltou informar conta à débito para transferência."), edDebito);
        if (credito <= 0)
            falha(QStringLiteral("> Faltou informar conta à crédito para transferência."), edCredito);
    }

    // 10. A SPED transaction of a generated entry.
    if (const qint64 transacao = edTransacao->ValorInteger(); transacao > 0) {
        // This rule has no level condition, so the transaction's type is read each time the rule
        // list runs with a transaction number filled in.
        if (const int tipo = TipoOnlineTransacao(FLancamentoDAO->GetConnection(), empresa, transacao); tipo != 0)
            falha(QStringLiteral("^Esta transação Sped pertence a um lançamento do tipo '%1' e ela não pode ser "
                                 "utilizada.")
                      .arg(TTiposLancamentos::getNomeTipoLancamento(tipo)),
                  edTransacao);
    }

    // 11. History and complement.
    if (nivel >= tfvComplemento) {
        // The text is kept beside the number because a blank field and a typed "0" both read as 0,
        // yet only the second is an invalid code.
        const QString historico = edCODTPHI->text().trimmed();
        const int codigoHistorico = edCODTPHI->ValorInteger();
        bool historicoInvalido = false;
        if (!historico.isEmpty()) {
            // The look-up in the history plan comes last and is reached only by a non-zero code
            // the edit has not already marked as inconsistent.
            historicoInvalido = historico == QStringLiteral("0") || codigoHistorico == 0 ||
                                edCODTPHI->GetInconsistencia() ||
                                !FValidaHistoricoDAO->Select_Edit(PlanoHistoricos(), codigoHistorico, QString());
        }
        if (historicoInvalido)
            falha(QStringLiteral("> Código do Histórico inválido."), edCODTPHI);
        // Spaces alone do not count as content. A wrong code is reported above and does not also
        // raise this line, because the field is not empty.
        if (historico.isEmpty() && edCOMPL->toPlainText().trimmed().isEmpty())
            falha(QStringLiteral("> ^Lançamento sem histórico e complemento. Pelo menos um deve ser preenchido, pois é "
                                 "obrigatório para o ^Sped-^ECD^."),
                  edCODTPHI);
    }

    // 12. Real-estate development.
    if (nivel == tfvValidateOk && edCODEMP->GetIncorporadoras()) {
        auto imobiliaria = [](TEdit_Codigo_Search_QZM *c) {
            return c->GetContaEmpreendimentosImob() || c->GetContaUnidadeImob();
        };
        // Side 0 of the real-estate rows belongs to the debit account and side 1 to the credit
        // account, so a row on the other side does not satisfy the requirement.
        if (debito > 0 && imobiliaria(edDebito) && !imovelDoLado(FLanIncorpDAO, 0).existe)
            falha(QStringLiteral("> ^Faltou informar o código do empreendimento/unidade imobiliária para a conta à "
                                 "débito."),
                  edDebito);
        if (credito > 0 && imobiliaria(edCredito) && !imovelDoLado(FLanIncorpDAO, 1).existe)
            falha(QStringLiteral("> ^Faltou informar o código do empreendimento/unidade imobiliária para a conta à "
                                 "crédito."),
                  edCredito);
        if (filialAtivo && ladoFilial > 0) {
            // Position 1 of the combo posts the debit side to the branch and position 2 the credit
            // side. The account type matters only on the side that goes to the branch, so a
            // development account on the opposite side is accepted.
            if (debito > 0 && edDebito->GetContaEmpreendimentosImob() && ladoFilial == 1)
                falha(QStringLiteral("> ^Não é permitido efetuar o lançamento na filial quando a conta a débito é do "
                                     "tipo empreendimento imobiliário."),
                      cbTipoLancFilial);
            else if (credito > 0 && edCredito->GetContaEmpreendimentosImob() && ladoFilial == 2)
                falha(QStringLiteral("> ^Não é permitido efetuar o lançamento na filial quando a conta a crédito é do "
                                     "tipo empreendimento imobiliário."),
                      cbTipoLancFilial);
        }
    }

    // 13. Rural producer in a branch entry.
    if (filialAtivo && ladoFilial > 0 && GetProdutorRural())
        falha(QStringLiteral("> ^Não é permitido efetuar o lançamento na filial quando dados do produtor rural."),
              cbTipoLancFilial);

    // 14. Carnê-Leão.
    if (nivel == tfvValidateOk && edCODEMP->getCarneLeao()) {
        // The rows are counted by side through linhasDoLado, so rows marked for the other side do
        // not satisfy the rule; a table without a side column counts with all its rows.
        if (debito > 0 && IsCarneLeao(edDebito) && linhasDoLado(FCarneLeaoDAODeb, 0) == 0)
            falha(QStringLiteral("> ^Faltou informar o código do participante/dependente Carne Leão para a conta à "
                                 "débito."),
                  edDebito);
        if (credito > 0 && IsCarneLeao(edCredito) && linhasDoLado(FCarneLeaoDAOCre, 1) == 0)
            falha(QStringLiteral("> ^Faltou informar o código do participante/dependente Carne Leão para a conta à "
                                 "crédito."),
                  edCredito);
    }

    // 15. An entry between companies needs both sides.
    if (edFILIAL->ValorInteger() > 0 && (debito <= 0 || credito <= 0))
        falha(QStringLiteral("> ^Para efetuar o lançamento entre empresas o débito e o crédito devem ser informados."),
              edFILIAL);

    // 16-17. Extemporaneous entry.
    if (ckLancaExtemporaneo->isChecked()) {
        const QDate extemporanea = dtDataExtemporaneo->GetData();
        const QDate data = dtDATA->GetData();
        // The extemporaneous date has to be strictly earlier: for an entry of 10 March, 9 March
        // passes and 10 March is refused. If the entry's own date is invalid there is nothing to
        // compare with and no line is added.
        if (!extemporanea.isValid())
            falha(QStringLiteral("> ^Faltou informar a data do lançamento extemporâneo."), dtDataExtemporaneo);
        else if (data.isValid() && extemporanea >= data)
            falha(QStringLiteral("> ^A data do lançamento extemporâneo deve ser menor do que a data do lançamento."),
                  dtDataExtemporaneo);
        if (extemporanea.isValid()) {
            auto resultado = [&](int conta) {
                // Groups from 3 upwards count as result accounts. An account whose group cannot be
                // read gives 0 and raises no line.
                return conta > 0 &&
                       TContasPlanosMGR::GetCampoConta(this, plano, conta, QStringLiteral("BDGRUPOCTA")).toInt() > 2;
            };
            if (resultado(debito))
                falha(QStringLiteral("> ^Não é permitido informar uma conta de resultado para um lançamento "
                                     "extemporâneo!"),
                      edDebito);
            if (resultado(credito))
                falha(QStringLiteral("> ^Não é permitido informar uma conta de resultado para um lançamento "
                                     "extemporâneo!"),
                      edCredito);
        }
    }

    // With nothing to report the focus is left untouched, so a check made while the user is typing
    // does not interrupt.
    if (linhas.isEmpty())
        return true;
    // All the lines go into a single message, so the user sees everything that is wrong at once
    // and not one fault per attempt.
    MessageDlgQZM(kCabecalho + QLatin1Char('\n') + linhas.join(QLatin1Char('\n')), mtWarning, mbOK);
    // Missing or equal accounts are put right from the debit account, unless
    // the branch entry (still to be typed, or chosen) is what makes them valid.
    if (falhaContas && !(filialAtivo && (nivel < tfvLancarA || ladoFilial > 0)))
        foco = edDebito;
    if (lancamento::podeFocar(foco)) {
        // The flag stays raised only while the focus moves and returns to its former value when
        // the block ends, even through an exception; if it stayed set, each later validation would
        // fail silently.
        QScopedValueRollback<bool> focando(FFocandoInconsistencia, true);
        foco->setFocus();
    }
    return false;
}

// =====================================================================
// Duplicates
// =====================================================================

bool TfrLancamento::getLancamentosIguais()
{
    LancamentoComparado l;
    l.empresa = EmpresaDigitada();
    l.data = dtDATA->GetData();
    // Without a company or a valid date there is nothing to search by, and false means that this
    // check has no objection to the entry.
    if (l.empresa <= 0 || !l.data.isValid())
        return false;
    // The value is passed in Currency's raw form, so it reaches the comparison without going
    // through formatted text.
    l.valor = edVALOR->GetValor().raw();
    l.documento = edDCTO->text().trimmed();
    l.complemento = edCOMPL->toPlainText().trimmed();
    l.historico = edCODTPHI->ValorInteger();
    l.debito = edDebito->ValorInteger();
    l.credito = edCredito->ValorInteger();
    // A side and a branch code together make a branch posting. The head office is looked up only
    // when they are not both present and exactly one of the two accounts is filled in, such as
    // debit 10 and credit 0.
    l.ladoFilial = cbTipoLancFilial->currentIndex();
    l.filial = edFILIAL->ValorInteger();
    // Only a one-sided entry of a branch looks at its head office.
    if (!(l.ladoFilial > 0 && l.filial > 0) && (l.debito > 0) != (l.credito > 0))
        l.matriz = TEmpresasMGR::GetCodigoMatriz(this, l.empresa);
    QStringList linhas;
    for (const auto &[emp, chave] : lancamentosIguais(FLancamentoDAO->GetConnection(), l))
        linhas << QStringLiteral("  ^Empresa: %1  ^Chave: %2").arg(emp).arg(chave);
    if (linhas.isEmpty())
        return false;
    const QString texto = QStringLiteral("Existe um lançamento com a mesma data, valor, histórico, documento e "
                                         "complemento na base: ") +
                          QLatin1Char('\n') + linhas.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                          QStringLiteral("^Deseja confirmar este lançamento?");
    // True means the user answered "Não" to keeping the entry. Finding duplicates is not a refusal
    // by itself, as the same entry may rightly occur twice.
    return MessageDlgQZM(texto, mtWarning, mbYesNo) == mrNo;
}

// =====================================================================
// Locks
// =====================================================================

bool TfrLancamento::LancamentoBloqueado(bool verificaContas)
{
    TBloqueioLancamento_QZM *b = BloqueioLancamento_QZM;
    // The accounts with the participants as they are now.
    b->SetEditConta(nullptr);
    // The lock checker is a member that outlives the call, so the accounts left by an earlier
    // check are removed before the present pair is added.
    b->ClearContas();
    b->AddConta(edDebito, edCODTERCEIROD->ValorInteger());
    b->AddConta(edCredito, edCODTERCEIROC->ValorInteger());
    // An entry counts as existing only if a row is loaded and neither the DAO nor the container is
    // in the middle of a new one; this decides whether the loaded type or the fixed type of a new
    // entry is checked.
    const bool existente = FLancamentoDAO->Active() && !FLancamentoDAO->IsEmpty() &&
                           FLancamentoDAO->GetState() != sdInsertDAO && !FieldsContainer->IsNovo();
    bool bloqueado = existente ? b->Execute(verificaContas, TipoLancamentoCarregado(), false)
                               : b->Execute(verificaContas, 1, true);
    // The branch gets a check of its own when one side is posted to it, but only if the company's
    // check found no lock, so one confirmation does not report two.
    if (!bloqueado && cbTipoLancFilial->currentIndex() >= 1 && edFILIAL->ValorInteger() >= 1) {
        b->SetEditEmpresa(edFILIAL);
        // The checker is pointed at the branch edit only for this block. The guard sets it back to
        // the company edit on leaving, also through an exception; without it, later checks would
        // test the branch.
        auto volta = aoSair([&] { b->SetEditEmpresa(edCODEMP); });
        bloqueado = b->Execute(verificaContas, 0, false);
    }
    return bloqueado;
}

void TfrLancamento::pExecutaBloqueio(QWidget *edit)
{
    const bool debitoSemParticipante = edCODTERCEIROD->isEnabled() && edCODTERCEIROD->ValorInteger() <= 0;
    const bool creditoSemParticipante = !edCODTERCEIROC->isEnabled() && edCODTERCEIROC->ValorInteger() <= 0;
    const bool verificaContas = !(debitoSemParticipante && creditoSemParticipante);
    // Only code and date edits can tell that they were left with Escape; for other widgets, and
    // for a null pointer, the flag stays false.
    bool escape = false;
    if (auto *c = qobject_cast<TEdit_Codigo_Search_QZM *>(edit))
        escape = c->GetExitEscape();
    else if (auto *d = qobject_cast<TEdit_Date_Padrao_QZM *>(edit))
        escape = d->GetExitEscape();
    // A field left with Escape ends here before any lock is checked, so the user can get away from
    // it without being sent back.
    if (escape)
        return;
    // The check comes first in the condition and therefore runs even without an edit; the pointer
    // only decides whether the focus can be returned.
    if (LancamentoBloqueado(verificaContas) && edit && lancamento::podeFocar(edit))
        edit->setFocus();
}

// =====================================================================
// Differences of the day and of the transaction
// =====================================================================

void TfrLancamento::pConsultaDiferencas()
{
    // The labels are reset before anything is read, so a missing company or date, or a failed
    // query, does not leave the figures of the previous entry on screen.
    for (QLabel *l : {lbDiferencaDt, lbDiferencaTran, lbTransDebVal, lbTransCredVal})
        l->setText(QStringLiteral("0,00"));
    if (!FLancamentoDAO)
        return;
    const int empresa = EmpresaDigitada();
    const QDate data = dtDATA->GetData();
    // Formats the difference without its sign and lets a letter name the larger side: debits of
    // 150 against credits of 100 show 50 with a D, the reverse shows a C, and equal totals get no
    // letter.
    auto comLado = [](const Currency &debito, const Currency &credito, const Currency &diferenca) {
        QString texto = diferenca.abs().toString();
        if (credito < debito)
            texto += QLatin1Char('D');
        else if (credito > debito)
            texto += QLatin1Char('C');
        return texto;
    };
    try {
        if (empresa > 0 && data.isValid()) {
            Connection &c = FLancamentoDAO->GetConnection();
            // An unselected combo box has index -1, which is raised to 0 so that the procedure
            // receives a valid position.
            const int livro = qMax(0, cbCONTABILIZACAO->currentIndex());
            // The day and the transaction use the same procedure over a single date. This call
            // passes 0 where the second one passes the transaction number.
            const ResultRows dia = StoredProcedures::call(TLancamentoMGR::ProcedimentoDiferencas(), c,
                                                          {empresa, data, data, livro, 1, 0});
            if (!dia.isEmpty())
                lbDiferencaDt->setText(comLado(dia.value(0, QStringLiteral("PRDEBITO")).value<Currency>(),
                                               dia.value(0, QStringLiteral("PRCREDITO")).value<Currency>(),
                                               dia.value(0, QStringLiteral("PRDIFERENCA")).value<Currency>()));
            // Nested under the company and date test because the procedure needs both; without a
            // transaction its three labels stay at zero.
            if (const qint64 transacao = edTransacao->ValorInteger(); transacao > 0) {
                const ResultRows tr = StoredProcedures::call(TLancamentoMGR::ProcedimentoDiferencas(), c,
                                                             {empresa, data, data, livro, 1, transacao, 1});
                if (!tr.isEmpty()) {
                    const Currency deb = tr.value(0, QStringLiteral("PRDEBITO")).value<Currency>();
                    const Currency cre = tr.value(0, QStringLiteral("PRCREDITO")).value<Currency>();
                    lbDiferencaTran->setText(
                        comLado(deb, cre, tr.value(0, QStringLiteral("PRDIFERENCA")).value<Currency>()));
                    lbTransCredVal->setText(cre.abs().toString());
                    lbTransDebVal->setText(deb.abs().toString());
                }
            }
        }
        // The list of the transaction's entries is refreshed whenever its button is checked, even
        // with no company or date. It sits inside the try so that a failure there ends in the same
        // message.
        if (spConsultaTransacao->isChecked())
            GetSelectConsultaLancamento();
    } catch (const std::exception &e) {
        // The failure goes no further than this message. Labels already filled keep their figures,
        // and those not reached remain at zero.
        DlgErrOk(QStringLiteral("Erro ao consultar diferenças!") + QLatin1Char('\n') + QString::fromUtf8(e.what()));
    }
}

} // namespace zorv
