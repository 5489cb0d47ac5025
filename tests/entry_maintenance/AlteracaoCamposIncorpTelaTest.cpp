// The bulk alteration screen of a developer company: a new account kept by
// development (or by unit) needs its development (or unit) typed, a
// development that does not exist is refused, and with both the entry
// changes and takes its development row; a month holding a
// construction-progress process keeps the entry.

#include "ConsultaLancamentoFixture.h"

#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QTabWidget>

using namespace zorv;
using namespace zorv::test;

namespace {

// Takes a fresh entry per case through the F4 bulk alteration of its debit account and checks what
// the run says and leaves behind. SetUp turns the company into a developer and marks which
// accounts need a development or a unit; the one test then walks a table of cases, posting an
// entry, opening the screen on it, typing the new account and any development or unit, and
// confirming. Each case reads the messages, the debit account and the development row, then
// deletes what it posted, so the next one starts from the same data.
class AlteracaoCamposIncorpTelaTest : public ConsultaLancamentoFixture {
protected:
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        // The fixture gives the systems back at its end.
        hostGlobals().WP_SISTEMAS =
            TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Fiscal, TTypeSistema::Folha, TTypeSistema::Incorporadora};
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDINCORPORADORAS = 'TRUE' WHERE BDCODEMP = ?"), {kEmpresa});
        // Rents are kept by development; sales by development and unit.
        Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAEMPREENDIMENTOSIMOB = 'TRUE' WHERE BDCODPLAPADRAO = 1 AND "
                                    "BDCODTPLA IN (?, ?)"),
                  {kAluguel, kReceita});
        // The sales account gets this second flag on top of the development one, so it needs both
        // codes, while rent needs only the development. That is why development 5 without a unit
        // passes for rent and is refused for sales.
        Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAUNIDADEIMOB = 'TRUE' WHERE BDCODPLAPADRAO = 1 AND BDCODTPLA = ?"),
                  {kReceita});
        Sql::exec(c, QStringLiteral("INSERT INTO QJF_EMP_TCADEMPREENDIMENTO (BDCODEMP, BDCODEMPREENDIMENTO, BDNOMEEMPRE) VALUES "
                                    "(?, 5, 'Residencial Ipê')"),
                  {kEmpresa});
        // Unit 6 belongs to development 5, the pair the accepted cases type. Number 99 is not
        // inserted here and serves as the development that does not exist.
        Sql::exec(c, QStringLiteral("INSERT INTO QJF_BASE_TCADUNIDIMOBILIARIA (BDCODEMP, BDCODEMPREENDIMENTO, BDCODIGOUNIIMOB, "
                                    "BDDESCRICAO) VALUES (?, 5, 6, 'Apto 101')"),
                  {kEmpresa});
    }
    // Gives "development/unit" from the row with BDDEBCRE 0, or "-" when the entry has none. A
    // unit stored as null reads as 0, so rent with development 5 gives "5/0".
    QString incorp(qint64 chave)
    {
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMPREENDIMENTO, BDCODIGOUNIIMOB FROM ZORV_EMPRESAS_TLINCORP "
                                                        "WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDDEBCRE = 0"),
                                 {kEmpresa, chave});
        return q.next() ? QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt()) : QStringLiteral("-");
    }
};

TEST_P(AlteracaoCamposIncorpTelaTest, ANewDevelopmentAccountNeedsItsDevelopmentAndUnit)
{
    const QString vazio = QStringLiteral("Campo \"Empreendimento\" e/ou \"Unidade imobiliária\" está vazio, o processo não "
                                         "será executado.");
    // The number of expected messages tells the outcome: two mean the question was asked and the
    // run finished, one means it was stopped, and then the debit stays on kCaixa with no
    // development row.
    const struct {
        const char *nome;
        int nova;
        int empreendimento, unidade;   // 0: left empty
        bool processoNoMes;            // a construction-progress posting on the new account in March
        QStringList mensagens;
        int debitoDepois;
        const char *incorpDepois;
    } casos[] = {
        {"development account without its development", kAluguel, 0, 0, false, {vazio}, kCaixa, "-"},
        {"unit account without its unit", kReceita, 5, 0, false, {vazio}, kCaixa, "-"},
        {"a development that does not exist", kAluguel, 99, 0, false,
         {QStringLiteral("Campo \"Empreendimento\" está incorreto ou não existe, o processo não será executado.")}, kCaixa,
         "-"},
        {"development account with its development", kAluguel, 5, 0, false,
         {QStringLiteral("1 lançamento será alterado. Deseja continuar?"), QStringLiteral("Processo realizado com sucesso.")},
         kAluguel, "5/0"},
        {"unit account with development and unit", kReceita, 5, 6, false,
         {QStringLiteral("1 lançamento será alterado. Deseja continuar?"), QStringLiteral("Processo realizado com sucesso.")},
         kReceita, "5/6"},
        {"a construction-progress process in the month", kAluguel, 5, 0, true,
         {QStringLiteral("Foram encontradas inconsistências.")}, kCaixa, "-"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        const qint64 e = lanca(QDate(2024, 3, 4), kCaixa, kBanco, QStringLiteral("10,00"));
        qint64 processo = 0;
        if (k.processoNoMes) {
            // The process posting is dated 10 March and the altered entry 4 March, so they share
            // only the month and not the day.
            processo = lanca(QDate(2024, 3, 10), k.nova, kBanco, QStringLiteral("1,00"));
            altera(processo, QStringLiteral("BDCHAVEPROCEVOLUCOBRA"), 12);
        }
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        posiciona(q, e);
        // The current column matters: opened from the debit column, the screen must come up on the
        // accounts tab, as asserted below.
        coluna(q, QStringLiteral("BDDEBITO"));
        auto *t = qobject_cast<TfrAlteracaoCamposLancamentoNovo *>(TfrAlteracaoCamposLancamentoNovo::ShowAlterarF4(
            q, q->GetEditEmp(), tcLancamentos, q->grGrid, q->GetSelecionaFiliais(), tpLancamento));
        ASSERT_NE(t, nullptr);
        d.adopt(t);
        ASSERT_EQ(t->pgAlteracao->currentWidget(), t->tbContas);
        t->edContaNova->SetValorInteger(k.nova);
        // The value is set from code rather than typed, so validation and the exit handler are
        // called by hand, in the order that leaving the field would need. The development field is
        // expected to be enabled only after that.
        t->edContaNova->Validar();
        t->edContaNovaExit();
        EXPECT_TRUE(t->edCodEmpreendimento->isEnabled()) << "the new account is kept by development";
        if (k.empreendimento) {
            t->edCodEmpreendimento->SetValorInteger(k.empreendimento);
            t->edCodEmpreendimento->Validar();
        }
        if (k.unidade) {
            t->edCodUnidImob->SetValorInteger(k.unidade);
            t->edCodUnidImob->Validar();
        }
        // The answer has to wait in the driver before the click, because the run asks its question
        // while the click is being handled. Refused cases expect a single message and queue no
        // answer.
        if (k.mensagens.size() > 1)
            d.answer(mrYes);   // the count's question
        d.click(QStringLiteral("spOk"));
        const QStringList msgs = d.takeMessages();
        // More messages than listed are allowed, since a run with inconsistencies may add their
        // details. Only the leading ones are compared exactly, and the process case searches the
        // whole text for its reason.
        ASSERT_GE(msgs.size(), k.mensagens.size()) << msgs.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(msgs.mid(0, k.mensagens.size()), k.mensagens) << msgs.join(QLatin1Char('|')).toStdString();
        if (k.processoNoMes) {
            EXPECT_TRUE(msgs.join(QLatin1Char('\n')).contains(QStringLiteral("existem processos de POC")))
                << msgs.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(campo(e, QStringLiteral("BDDEBITO")).toInt(), k.debitoDepois);
        EXPECT_EQ(incorp(e), QString::fromLatin1(k.incorpDepois));
        EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty());
        // Development rows go before the entries, so nothing is left that the next case could read
        // through incorp.
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLINCORP"));
        // processo stays 0 in the cases without a process posting and is skipped.
        for (qint64 x : {e, processo})
            if (x) {
                TLancamentoMGR mgr(nullptr);
                mgr.Excluir(kEmpresa, x);
            }
    }
}

ZORV_ON_EACH_BACKEND(AlteracaoCamposIncorpTelaTest);

} // namespace
