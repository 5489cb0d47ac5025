// A developer's months that hold the postings of a construction-progress
// process: the bulk field alteration leaves their development accounts and
// dates as they are, as the chart's check (getMovProcessoIncorp) answers.

#include "EntriesFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/HostGlobals.h"

#include <functional>

using namespace zorv;
using namespace zorv::test;

namespace {

// Fixture for company 1 seen as a property developer. Tests post an entry, mark some postings as
// made by a process, run the bulk alteration through altera and read the row back with col. The
// system list is a host global, so SetUp keeps the old one in m_sistemas and TearDown puts it
// back.
class AlteracaoCamposIncorpTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Sql::exec(conn(), QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (6, 'ana')"));
        hostGlobals().WP_CODIGOUSUARIO = 6;
        m_sistemas = hostGlobals().WP_SISTEMAS;
        // Both this list and the company's BDINCORPORADORAS flag below must say developer for the
        // process check to hold entries back; the second test turns each off in turn and expects
        // the change to go through.
        hostGlobals().WP_SISTEMAS = TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Incorporadora};
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDINCORPORADORAS = 'TRUE' WHERE BDCODEMP = 1"));
        // Salaries is kept by development.
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAEMPREENDIMENTOSIMOB = 'TRUE' WHERE BDCODPLAPADRAO = 10 "
                                         "AND BDCODTPLA = ?"),
                  {int(kSalarios)});
    }
    void TearDown() override
    {
        hostGlobals().WP_SISTEMAS = m_sistemas;
        hostGlobals().WP_CODIGOUSUARIO = 0;
        EntriesTest::TearDown();
    }
    qint64 posta(int emp, const QDate &d, int deb, int cred)
    {
        Lancamento l = entry(emp, d, deb, cred, "10,00");
        l.historico = 1;
        return mgr->Lancar(l);
    }
    // An entry posted by a construction-progress process's run.
    qint64 doProcesso(int emp, const QDate &d, int deb, int cred)
    {
        const qint64 k = posta(emp, d, deb, cred);
        // The posting goes through the entry manager like an ordinary one and is tied to a process
        // only afterwards, by this column. The key alone is not used: company and key together
        // pick the row.
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCHAVEPROCEVOLUCOBRA = 77 WHERE BDCODEMP = ? AND "
                                         "BDCHAVE = ?"),
                  {emp, k});
        return k;
    }
    QVariant col(qint64 chave, const char *coluna)
    {
        // A column name cannot be a bound parameter, so it is spliced in and only the key is
        // bound; callers must pass a literal column name. The company is fixed at 1.
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?")
                               .arg(QString::fromLatin1(coluna)),
                           {chave});
    }
    ResultadoAlteracaoLote altera(const std::vector<std::pair<int, qint64>> &chaves, const CamposLote &c)
    {
        zorv::AlteracaoLote a;
        a.campos = c;
        return mgr->AlterarLote(chaves, a, {});
    }
    TSistemas m_sistemas;
};

// Three postings set up the table: March for company 1 with a process, April for company 1 without
// one, May for company 2 with one. Each row then varies the months, the classifications or the
// company around them.
TEST_P(AlteracaoCamposIncorpTest, TheChartFindsProcessPostingsByMonthAndClassification)
{
    doProcesso(1, QDate(2024, 3, 15), kSalarios, kBanco);
    posta(1, QDate(2024, 4, 15), kSalarios, kBanco);       // not of a process
    doProcesso(2, QDate(2024, 5, 15), kAluguel, kBanco);    // another company
    // Months are written as year times 100 plus month, both ends included. The March posting
    // debits salaries (5.2) and credits the bank (1.1), so 202401 to 202412 with 5.1,5.2 finds it
    // through 5.2, while 5.1 alone in March finds nothing.
    const struct {
        int ini, fim;
        const char *classificacoes;
        int empresa;
        bool esperado;
    } casos[] = {
        {202403, 202403, "5.2", 1, true},
        {202401, 202412, "5.1,5.2", 1, true},
        {202403, 202403, "5", 1, true},            // a title over the account
        {202403, 202403, "1.1", 1, true},          // the credit side counts too
        {202403, 202403, "5.1", 1, false},
        {202403, 202403, "5.", 1, false},          // not a level of the classification
        {202404, 202404, "5.2", 1, false},         // an ordinary entry
        {202402, 202402, "5.2", 1, false},
        {202405, 202405, "5.1", 1, false},         // the other company's process
        {202405, 202405, "5.1", 2, true},
        {202403, 202403, "", 1, false},
        {202404, 202403, "5.2", 1, false},         // an empty range
    };
    // SkipEmptyParts matters for the case with no classification: an empty text becomes an empty
    // list, not a list holding one empty classification.
    for (const auto &k : casos)
        EXPECT_EQ(TContasPlanosMGR::getMovProcessoIncorp(conn(), 10, k.empresa, k.ini, k.fim,
                                                         QString::fromLatin1(k.classificacoes).split(QLatin1Char(','),
                                                                                                    Qt::SkipEmptyParts)),
                  k.esperado)
            << k.ini << " " << k.classificacoes << " empresa " << k.empresa;
}

// Each case alters one entry dated 5 March 2024, after a process posting has or has not been
// placed in some month. A held-back entry must count as blocked, keep its old value and get no
// development row; a free one must change without a POC notice.
TEST_P(AlteracaoCamposIncorpTest, AProcessInTheMonthsKeepsTheRunsEntriesOfTheCompany)
{
    const QString linhaEmpresa =
        QStringLiteral("Empresa 1: lançamentos não alterados, pois existem processos de POC no período selecionado para troca.");
    const QString linhaAba = QStringLiteral("Alteração de Empreendimento/Unidade imobiliária Débito >> Não existem registros "
                                            "que satisfaçam as condições para alteração, pois existem processos de POC no "
                                            "período selecionado para troca.");
    struct Caso {
        const char *nome;
        // An invalid date means the case has no process posting, and debitoDoProcesso is then not
        // read.
        QDate processo;       // the process's posting on salaries (none: no process)
        int debitoDoProcesso;
        bool desenvolvedora;
        bool sistema;
        int debitoEntrada;
        std::function<void(CamposLote &)> prepara;
        bool muda;
        QString linha;
        // Null skips the check of the entry's own column: the development tab writes to
        // ZORV_EMPRESAS_TLINCORP, which the loop looks at separately.
        const char *coluna;
        QVariant depois;
    };
    auto contaComEmpreendimento = [](CamposLote &c) {
        // Rent is replaced by salaries, and 7 and 8 are the development and unit that the new row
        // is to take.
        c.contaDebito = CamposLote::Conta{kAluguel, kSalarios, {}, false, true, 7, 8};
    };
    // The old pair 0 and 0 stands for an entry that has no development row yet, which is how the
    // loop posts it; the new pair is 9 and 10.
    auto aba = [](CamposLote &c) { c.empreendimentoDebito = CamposLote::EmpreendimentoUnidade{kSalarios, 0, 0, 9, 10}; };
    auto data = [](CamposLote &c) { c.data = TrocaLote<QDate>{QDate(2024, 3, 5), QDate(2024, 5, 10)}; };
    const QVariant maio = Dialect::dateValue(QDate(2024, 5, 10));
    // For an account change the entry's own month counts: a process on 20 March blocks it, one on
    // 20 April does not. For a date change from 5 March to 10 May both end months count, so
    // postings on 31 March or 1 May block it, while one on 1 April, between them, does not.
    const Caso casos[] = {
        {"account with development, process on the new account in the month", QDate(2024, 3, 20), kSalarios, true, true,
         kAluguel, contaComEmpreendimento, false, linhaEmpresa, "BDDEBITO", int(kAluguel)},
        {"account with development, process on the old account", QDate(2024, 3, 20), kAluguel, true, true, kAluguel,
         contaComEmpreendimento, false, linhaEmpresa, "BDDEBITO", int(kAluguel)},
        {"account with development, process in another month", QDate(2024, 4, 20), kSalarios, true, true, kAluguel,
         contaComEmpreendimento, true, QString(), "BDDEBITO", int(kSalarios)},
        {"account with development, not a developer", QDate(2024, 3, 20), kSalarios, false, true, kAluguel,
         contaComEmpreendimento, true, QString(), "BDDEBITO", int(kSalarios)},
        {"account with development, no development system", QDate(2024, 3, 20), kSalarios, true, false, kAluguel,
         contaComEmpreendimento, true, QString(), "BDDEBITO", int(kSalarios)},
        {"development tab, process in the month", QDate(2024, 3, 1), kSalarios, true, true, kSalarios, aba, false, linhaAba,
         nullptr, {}},
        {"development tab, no process", QDate(), 0, true, true, kSalarios, aba, true, QString(), nullptr, {}},
        {"date of a development entry, process in the old month", QDate(2024, 3, 31), kSalarios, true, true, kSalarios, data,
         false, linhaEmpresa, "BDDATA", Dialect::dateValue(QDate(2024, 3, 5))},
        {"date of a development entry, process in the new month", QDate(2024, 5, 1), kSalarios, true, true, kSalarios, data,
         false, linhaEmpresa, "BDDATA", Dialect::dateValue(QDate(2024, 3, 5))},
        {"date of a development entry, process in a month between", QDate(2024, 4, 1), kSalarios, true, true, kSalarios,
         data, true, QString(), "BDDATA", maio},
        {"date of an entry without development accounts", QDate(2024, 3, 31), kSalarios, true, true, kAluguel, data, true,
         QString(), "BDDATA", maio},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Rows are cleared first so that one left by an earlier case cannot answer for this one in
        // the check on linhaIncorp.
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLINCORP"));
        hostGlobals().WP_SISTEMAS = k.sistema ? TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Incorporadora}
                                              : TSistemas{TTypeSistema::Zorvanta};
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDINCORPORADORAS = ? WHERE BDCODEMP = 1"),
                  {k.desenvolvedora ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
        std::optional<qint64> processo;
        if (k.processo.isValid())
            processo = doProcesso(1, k.processo, k.debitoDoProcesso, kCaixa);
        const qint64 e = posta(1, QDate(2024, 3, 5), k.debitoEntrada, kBanco);
        CamposLote c;
        k.prepara(c);
        const ResultadoAlteracaoLote r = altera({{1, e}}, c);
        // With a single entry in the run, exactly one of the two counters must be 1.
        EXPECT_EQ(r.alterados, k.muda ? 1 : 0);
        EXPECT_EQ(r.bloqueados, k.muda ? 0 : 1);
        if (!k.linha.isEmpty()) {
            EXPECT_TRUE(r.avisos.contains(k.linha)) << r.avisos.join(QLatin1Char('\n')).toStdString();
        } else {
            // Only notices that mention POC are ruled out here; others may be present.
            EXPECT_TRUE(r.avisos.filter(QStringLiteral("POC")).isEmpty()) << r.avisos.join(QLatin1Char('\n')).toStdString();
        }
        if (k.coluna) {
            EXPECT_EQ(col(e, k.coluna).toString(), k.depois.toString());
        }
        const QVariant linhaIncorp = Sql::scalar(
            conn(), QStringLiteral("SELECT BDCODEMPREENDIMENTO FROM ZORV_EMPRESAS_TLINCORP WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
            {e});
        // A date change creates no development row whether it succeeds or not, so only the account
        // and tab cases are checked: a row exists exactly when the change went through.
        if (c.contaDebito || c.empreendimentoDebito) {
            EXPECT_EQ(linhaIncorp.isNull(), !k.muda);
        }
        // Each case starts over: its entries go (the process's too).
        mgr->Excluir(1, e);
        // A process posting left behind would block later cases. The one of 20 March from the
        // first case, for instance, would still be there in the third, which expects March to be
        // free.
        if (processo)
            mgr->Excluir(1, *processo);
        expectBalancesMatchEntries(1);
    }
}

ZORV_ON_EACH_BACKEND(AlteracaoCamposIncorpTest);

} // namespace
