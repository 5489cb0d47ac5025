/*
 * Gives the balance-transfer tests a company whose books, chart and dialogs they control. Set-up
 * extends the entries fixture with accounts and participants, makes its connection the default one
 * and puts a scripted dialog service in place; tear-down undoes this in reverse, checking the
 * dialogs first. A test gets an old chart either by writing the sample ECD lines to a temporary
 * file and importing it, or by inserting the rows directly. The readers then turn the stored
 * accounts and mapping into text rows in old-account order, so that a whole preparation can be
 * compared as one list.
 */
#pragma once
// The entry-store company (plan 10) with what the balance transfer needs
// besides: an equity account, two participants, and helpers that write a
// small delivered ECD and read a preparation back as text.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TTiposLancamentos.h"
#include "platform/services/Dialogs.h"

#include <QFile>
#include <QTemporaryDir>

namespace zorv::test {

// The equal values of kPL and kOito do not clash: one is an account code in PLANOS_TPLA, the other
// a participant code in TTERCEIRO.
enum : int {
    kPL = 8,        // 3   equity, synthetic
    kCapital = 31,  // 3.1 equity
    kSete = 7,      // participants
    kOito = 8,
};

class I157Test : public EntriesTest {
protected:
    // The base set-up comes first because everything after it needs the connection and the company
    // that it creates.
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection &c = conn();
        // The group is fixed at 2, so in the current chart equity sits in the group of the
        // liabilities. The old charts give equity group 3, and the destination-balance tests
        // depend on that difference.
        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, "
                                             "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (10, ?, ?, ?, ?, 2, ?, 0)");
        // The two values after the name are kind and level: 3 is a title (kind 0) on level 1, 3.1
        // takes entries (kind 1) on level 2.
        Sql::exec(c, conta, {kPL, QStringLiteral("3"), QStringLiteral("Patrimônio líquido"), 0, 1});
        Sql::exec(c, conta, {kCapital, QStringLiteral("3.1"), QStringLiteral("Capital"), 1, 2});
        for (int t : {kSete, kOito})
            Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER) VALUES (?, ?)"),
                      {t, QStringLiteral("Cliente %1").arg(t)});
        // The tests call the managers without handing them this connection, so it has to be the
        // default before any of them runs.
        Connection::setDefaultConnection(&c);
        auto d = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before the service is moved away. It only observes: the
        // installed service owns the object, so the pointer must not be used after the previous
        // service is back.
        dialogs = d.get();
        m_dialogosAnteriores = setDialogService(std::move(d));
    }
    void TearDown() override
    {
        // Failures are read while the scripted service is still installed; after the swap below
        // the object may be gone.
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(m_dialogosAnteriores));
        dialogs = nullptr;
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }

    // A file in the test's folder with the lines given, CRLF, Windows-1252.
    QString arquivo(const QString &nome, const QStringList &linhas)
    {
        // The folder belongs to this one test, so a name need only be unique within it. Reusing a
        // name replaces the earlier content.
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Latin-1 and Windows-1252 agree on the Portuguese accented letters. They differ in the
        // range 80 to 9F hex, so a euro sign in a line would be lost here.
        for (const QString &l : linhas)
            f.write(l.toLatin1() + "\r\n");
        // The file is closed when f goes out of scope, so its content is complete on disk before
        // the caller opens it.
        return caminho;
    }

    // The delivered file of the tests: an old chart whose codes and
    // positions differ, two balance periods (the second is the closing
    // one), two cost centres, and a signature after the closing record.
    static QStringList linhasEcd(bool assinado = true, bool completo = true)
    {
        // The order of the I050 rows matters: the tests expect the old accounts to be numbered 1
        // to 11 in this order. The rows of the last period are also matched literally by the
        // refresh test, so a changed amount must be changed there too.
        QStringList l = {
            QStringLiteral("|0000|LECD|01012024|31122024|EMPRESA ANTIGA LTDA|12345678000199|SP||3550308||||0|1|0||0|0||N|N|0|0|1|"),
            QStringLiteral("|0001|0|"),
            QStringLiteral("|I001|0|"),
            QStringLiteral("|I010|G|9.00|"),
            QStringLiteral("|I050|01012024|01|S|1|1||ATIVO|"),
            QStringLiteral("|I050|01012024|01|S|2|1.1|1|CIRCULANTE|"),
            QStringLiteral("|I050|01012024|01|A|3|1.1.1|1.1|CAIXA|"),
            QStringLiteral("|I050|01012024|01|A|3|1.1.2|1.1|BANCO|"),
            QStringLiteral("|I050|01012024|01|S|3|1.1.3|1.1|CLIENTES|"),
            QStringLiteral("|I050|01012024|01|A|4|1.1.3.000000007|1.1.3|CLIENTE SETE|"),
            QStringLiteral("|I050|01012024|02|S|1|2||PASSIVO|"),
            QStringLiteral("|I050|01012024|02|A|2|2.1|2|FORNECEDORES|"),
            QStringLiteral("|I050|01012024|03|A|2|2.5|2|CAPITAL SOCIAL|"),
            QStringLiteral("|I050|01012024|04|A|1|4||VENDAS|"),
            QStringLiteral("|I050|01012024|09|A|1|9||OUTRAS|"),
            QStringLiteral("|I100|01012024|CC1|CENTRO UM|"),
            QStringLiteral("|I100|01012024|CC2|CENTRO DOIS|"),
            QStringLiteral("|I150|01012024|31012024|"),
            QStringLiteral("|I155|1.1.1||100,00|D|0,00|0,00|100,00|D|"),
            QStringLiteral("|I155|9||0,00|D|0,00|0,00|77,00|D|"),
            QStringLiteral("|I150|01122024|31122024|"),
            QStringLiteral("|I155|1.1.1|CC1|300,00|D|0,00|0,00|300,00|D|"),
            QStringLiteral("|I155|1.1.1|CC2|500,00|C|0,00|0,00|500,00|C|"),
            QStringLiteral("|I155|1.1.2||1000,00|D|0,00|0,00|1000,00|D|"),
            QStringLiteral("|I155|1.1.3.000000007||250,00|D|0,00|0,00|250,00|D|"),
            QStringLiteral("|I155|2.1||750,00|C|0,00|0,00|750,00|C|"),
            QStringLiteral("|I155|4|CC1|1200,00|C|0,00|0,00|1200,00|C|"),
            QStringLiteral("|I990|27|"),
            QStringLiteral("|9001|0|"),
            QStringLiteral("|9900|I100|2|"),
            QStringLiteral("|9990|4|"),
        };
        // Leaving this record out gives a file cut short, which the import and the fitness check
        // must refuse.
        if (completo)
            l << QStringLiteral("|9999|31|");
        if (assinado)
            l << QStringLiteral("SBRCAAEPDR0lIREVORklDQUNBTyBET1MgU0lHTkFUQVJJT1M=");
        return l;
    }

    // The old accounts of a preparation, one text per row in code order:
    // "code|classification|physical|kind|group|participant|value D/C|superior|name".
    QStringList contasPreparacao(int plano, int prep)
    {
        QStringList out;
        // Sorting by code gives each account a fixed place: account 4 is the entry with index 3.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDCTALON_FISICO, BDTIPCTA, BDCODGRUPOCTA, "
                                                "BDPARTICIPANTE, BDVALOR_ORIGINAL, BDDEBCRE_ORIGINAL, BDCTALONSUP, BDNOMCTA "
                                                "FROM PLANOS_TPLA_ECD_I157 WHERE BDCODPLAPADRAO = ? AND "
                                                "BDCODPLAPADRAOI157 = ? ORDER BY BDCODTPLA"),
                                 {plano, prep});
        // All values go into a single arg call, which replaces the markers at once; a percent sign
        // inside an account name is therefore not taken for a marker. The amount is stored as a
        // raw integer and turned back into currency for display.
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7 %8|%9|%10")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString(),
                            Currency::fromRaw(q.value(6).toLongLong()).toString(), q.value(7).toString(),
                            q.value(8).toString(), q.value(9).toString());
        return out;
    }

    // Inserts a preparation header and old accounts without a file:
    // {code, classification, physical, kind, group, value, side}.
    struct ContaAntiga {
        // The texts are read as Latin-1 and the amount is written as R parses it, for example
        // "10,00"; the side is stored apart as D or C, so the amount carries no sign.
        int codigo;
        const char *classificacao;
        const char *fisica;
        int tipo;
        int grupo;
        const char *valor;
        const char *lado;
    };
    // An empty list writes the header alone, which is enough for a preparation to be found by a
    // search. Superior account and participant flag are not filled in, so tests that need them
    // must import a file.
    void preparacao(int plano, int prep, std::initializer_list<ContaAntiga> contas, int planoCC = 0)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TPLANO_PADRAO_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDNOME, "
                                 "BDARQUIVO, BDCODCENTRO) VALUES (?, ?, ?, 'x.txt', ?)"),
                  {plano, prep, QStringLiteral("Prep %1").arg(prep), planoCC > 0 ? QVariant(planoCC) : QVariant()});
        for (const ContaAntiga &a : contas)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO PLANOS_TPLA_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCODTPLA, "
                                     "BDCTALON, BDCTALON_FISICO, BDNOMCTA, BDTIPCTA, BDCODGRUPOCTA, BDVALOR_ORIGINAL, "
                                     "BDDEBCRE_ORIGINAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {plano, prep, a.codigo, QString::fromLatin1(a.classificacao), QString::fromLatin1(a.fisica),
                       QStringLiteral("Antiga %1").arg(a.codigo), a.tipo, a.grupo, R(a.valor).raw(),
                       QString::fromLatin1(a.lado)});
    }

    // The mapping of a preparation: "old account>account/participant", nulls as "-".
    QStringList mapeamento(int plano, int prep)
    {
        QStringList out;
        // Only rows that exist are returned: an old account never saved is absent, while one saved
        // without an account shows as "5>-/-".
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODTPLAI157, BDCODTPLA, BDCODTER FROM PLANOS_TPLA_I157 WHERE "
                                                "BDCODPLAPADRAOECD = ? AND BDCODPLAPADRAOI157 = ? ORDER BY BDCODTPLAI157"),
                                 {plano, prep});
        auto t = [](const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
        while (q.next())
            out << QStringLiteral("%1>%2/%3").arg(q.value(0).toString(), t(q.value(1)), t(q.value(2)));
        return out;
    }

    // Posts a closing entry in company 1. It differs from an ordinary entry only in its type,
    // which is what lets the balance rule read the books with or without it.
    qint64 zeramento(const QDate &data, int debito, int credito, const char *valor)
    {
        Lancamento l = entry(1, data, debito, credito, valor);
        l.tipoLancamento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
        return mgr->Lancar(l);
    }
    // Posts an ordinary entry in company 1 with a participant on either side; the tests pass 0 for
    // a side without one.
    qint64 lanca(const QDate &data, int debito, int terceiroDebito, int credito, int terceiroCredito, const char *valor)
    {
        Lancamento l = entry(1, data, debito, credito, valor);
        l.terceiroDebito = terceiroDebito;
        l.terceiroCredito = terceiroCredito;
        return mgr->Lancar(l);
    }

    ScriptedDialogs *dialogs = nullptr;

private:
    // Removed with its files when the fixture object is destroyed, after TearDown.
    QTemporaryDir m_dir;
    // Holds the service that was active before the test, so that the next test does not inherit
    // the scripted one.
    std::unique_ptr<DialogService> m_dialogosAnteriores;
};

} // namespace zorv::test
