/*
 * Writes a pipe-delimited ECD text for the twelve months before the sample and loads it as a
 * preparation tied to the sample's accounts and cost centres. Two constant tables drive both
 * halves: escreveArquivo turns their rows into records, and criaPreparacao later finds the same
 * codes in the database and applies each row's destination. The order is fixed, because the old
 * accounts and centres get their database codes from the import of the written file. The shorter
 * criaPreparacao merely chooses a path and hands over to the longer one.
 */
#include "platform/accounting/DemoI157.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/TPLANO_PADRAO_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Periods.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStandardPaths>

namespace zorv::demoI157 {

namespace {

// One old account: code, superior, nature, kind, name, closing balance and
// side, the sample account it maps onto (empty: left unmapped) and the old
// cost centre of its balance.
struct ContaDemoI157 {
    const char *codigo;
    const char *superior;
    const char *natureza;
    // Rows of kind "S" give an I050 record and nothing else; rows of kind "A" also give I155
    // balances in both periods.
    const char *tipo; // "S" or "A"
    const char *nome;
    // Copied into the record as it stands, so it must already have the decimal comma and no
    // thousands separator.
    const char *saldo;
    const char *lado;
    const char *destino;
};

// The closing balances have to agree on both sides: debits 1.500 + 320.000 + 180.000 = 501.500,
// credits 1.500 + 500.000 = 501.500. A changed balance therefore needs a matching change on the
// other side. Superiors stand before their children, and the I050 records keep that order.
const ContaDemoI157 kContasDemoI157[] = {
    {"01", "", "01", "S", "ATIVO", "", "", ""},
    {"01.1", "01", "01", "S", "ATIVO CIRCULANTE", "", "", ""},
    {"01.1.01", "01.1", "01", "S", "DISPONIBILIDADES", "", "", ""},
    {"01.1.01.0001", "01.1.01", "01", "A", "CAIXA GERAL", "1500,00", "D", "1.1.1.01.001"},
    {"01.1.01.0002", "01.1.01", "01", "A", "BANCO ALFA S.A. C/C", "320000,00", "D", "1.1.1.02.001"},
    {"01.1.01.0003", "01.1.01", "01", "A", "BANCO BETA S.A. C/C", "180000,00", "D", "1.1.1.02.001"},
    {"01.1.01.0004", "01.1.01", "01", "A", "APLICACOES FINANCEIRAS", "0,00", "D", "1.1.1.03.001"},
    {"01.1.02", "01.1", "01", "S", "CREDITOS", "", "", ""},
    {"01.1.02.0001", "01.1.02", "01", "A", "DUPLICATAS A RECEBER", "0,00", "D", "1.1.2.01.001"},
    {"01.1.02.0002", "01.1.02", "01", "A", "ICMS A RECUPERAR", "0,00", "D", "1.1.2.03.001"},
    {"01.1.03", "01.1", "01", "S", "ESTOQUES", "", "", ""},
    {"01.1.03.0001", "01.1.03", "01", "A", "MERCADORIAS", "0,00", "D", "1.1.3.01.001"},
    {"01.2", "01", "01", "S", "ATIVO NAO CIRCULANTE", "", "", ""},
    {"01.2.01.0001", "01.2", "01", "A", "MOVEIS E UTENSILIOS", "0,00", "D", "1.2.3.01.004"},
    {"01.2.01.0002", "01.2", "01", "A", "COMPUTADORES", "0,00", "D", "1.2.3.01.006"},
    {"02", "", "02", "S", "PASSIVO", "", "", ""},
    {"02.1", "02", "02", "S", "PASSIVO CIRCULANTE", "", "", ""},
    {"02.1.0001", "02.1", "02", "A", "FORNECEDORES", "0,00", "C", "2.1.1.01.001"},
    {"02.1.0002", "02.1", "02", "A", "SALARIOS A PAGAR", "0,00", "C", "2.1.3.01.001"},
    {"02.1.0003", "02.1", "02", "A", "INSS A RECOLHER", "0,00", "C", "2.1.3.02.001"},
    {"02.1.0004", "02.1", "02", "A", "SIMPLES NACIONAL A RECOLHER", "0,00", "C", "2.1.4.01.001"},
    {"02.1.0005", "02.1", "02", "A", "EMPRESTIMOS DE SOCIOS", "1500,00", "C", ""},
    {"03", "", "03", "S", "PATRIMONIO LIQUIDO", "", "", ""},
    {"03.1", "03", "03", "A", "CAPITAL SOCIAL", "500000,00", "C", "2.3.1.01.001"},
    {"03.2", "03", "03", "A", "LUCROS ACUMULADOS", "0,00", "C", "2.3.4.01.001"},
    {"04", "", "04", "S", "CONTAS DE RESULTADO", "", "", ""},
    {"04.1", "04", "04", "S", "RECEITAS", "", "", ""},
    {"04.1.0001", "04.1", "04", "A", "VENDAS DE MERCADORIAS", "0,00", "C", "3.1.1.01.001"},
    {"04.1.0002", "04.1", "04", "A", "SERVICOS PRESTADOS", "0,00", "C", "3.1.1.03.001"},
    {"04.2", "04", "04", "S", "DESPESAS", "", "", ""},
    {"04.2.0001", "04.2", "04", "A", "ALUGUEIS", "0,00", "D", "4.2.2.01.001"},
    {"04.2.0002", "04.2", "04", "A", "ENERGIA ELETRICA", "0,00", "D", "4.2.2.01.002"},
    {"04.2.0003", "04.2", "04", "A", "HONORARIOS CONTABEIS", "0,00", "D", "4.2.2.02.001"},
};

// Old cost centres and the sample's centre each maps onto.
const struct {
    const char *codigo;
    const char *nome;
    int destino;
} kCentrosDemoI157[] = {
    {"ADM", "ADMINISTRACAO", 2},
    {"COM", "COMERCIAL", 3},
    {"LOG", "LOGISTICA", 4},
};

// Puts a bar before, between and after the fields, so {"A", "", "B"} becomes |A||B| and an empty
// field still holds its position.
QString linhaDemoI157(const QStringList &campos) { return QLatin1Char('|') + campos.join(QLatin1Char('|')) + QLatin1Char('|'); }

QString ddmmaaaa(const QDate &d) { return d.toString(QStringLiteral("ddMMyyyy")); }

} // namespace

void escreveArquivo(Connection &c, const QString &caminho, int lastMonth)
{
    // For a sample ending in 202412 the first sample month is 202401, so inicio is 01/01/2023 and
    // fim, the day before the sample starts, is 31/12/2023. A sample that ends in another month
    // gives a period that crosses two calendar years.
    const QDate inicio = firstDayOfMonth(incMonth(lastMonth, -11)).addYears(-1);
    const QDate fim = firstDayOfMonth(incMonth(lastMonth, -11)).addDays(-1);
    QString cnpj, nome;
    {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCNPJEMP, BDNOMEMP FROM TEMPRESAS WHERE BDCODEMP = 1"));
        if (q.next()) {
            // Drops the punctuation of the stored CNPJ, since the record carries digits alone. If
            // company 1 has no row, the number and the name both stay empty and the file is
            // written all the same.
            for (QChar ch : q.value(0).toString())
                if (ch.isDigit())
                    cnpj += ch;
            nome = q.value(1).toString();
        }
    }
    QStringList l;
    // Fields are positional, so the empty strings are needed to keep the later ones in place.
    l << linhaDemoI157({QStringLiteral("0000"), QStringLiteral("LECD"), ddmmaaaa(inicio), ddmmaaaa(fim),
                        nome.toUpper(), cnpj, QStringLiteral("SP"), QString(), QStringLiteral("3550308"), QString(),
                        QString(), QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QString(),
                        QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("N"), QStringLiteral("N"),
                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
    l << QStringLiteral("|0001|0|") << QStringLiteral("|I001|0|") << QStringLiteral("|I010|G|9.00|");
    for (const ContaDemoI157 &a : kContasDemoI157) {
        const QString codigo = QString::fromLatin1(a.codigo);
        // The level is the number of dots plus one: "01" is level 1 and "01.1.01.0001" is level 4.
        // The calls to arg fill the lowest markers left, so the dates and kinds take %1 to %3, the
        // level %4 and the texts %5 to %7; reordering the calls would shift the fields.
        l << QStringLiteral("|I050|%1|%2|%3|%4|%5|%6|%7|")
                 .arg(ddmmaaaa(inicio), QString::fromLatin1(a.natureza), QString::fromLatin1(a.tipo))
                 .arg(codigo.count(QLatin1Char('.')) + 1)
                 .arg(codigo, QString::fromLatin1(a.superior), QString::fromLatin1(a.nome));
    }
    for (const auto &cc : kCentrosDemoI157)
        l << QStringLiteral("|I100|%1|%2|%3|").arg(ddmmaaaa(inicio), QString::fromLatin1(cc.codigo), QString::fromLatin1(cc.nome));
    // Two periods: the first month and the closing one. Balance accounts
    // hold their balance all year; the result accounts moved in the year
    // (by cost centre) and closed at zero.
    const QDate periodos[][2] = {{inicio, inicio.addMonths(1).addDays(-1)}, {fim.addDays(1 - fim.day()), fim}};
    for (const auto &p : periodos) {
        l << QStringLiteral("|I150|%1|%2|").arg(ddmmaaaa(p[0]), ddmmaaaa(p[1]));
        for (const ContaDemoI157 &a : kContasDemoI157) {
            if (QLatin1String(a.tipo) != QLatin1String("A"))
                continue;
            const QString codigo = QString::fromLatin1(a.codigo);
            // The prefix "04" is what marks a result account here, so a new result account must be
            // coded under it. Each one gets a line per cost centre: five accounts by three centres
            // make 15 lines in each period. Debit and credit are both 1.250,00, so the balance
            // goes from zero back to zero whichever side the account has.
            if (codigo.startsWith(QLatin1String("04"))) {
                for (const auto &cc : kCentrosDemoI157)
                    l << QStringLiteral("|I155|%1|%2|0,00|%3|1250,00|1250,00|0,00|%3|")
                             .arg(codigo, QString::fromLatin1(cc.codigo), QString::fromLatin1(a.lado));
                continue;
            }
            // The same balance and side serve as opening and closing, with no movement between
            // them, so both periods show identical figures. The cost-centre field stays empty for
            // these accounts.
            l << QStringLiteral("|I155|%1||%2|%3|0,00|0,00|%2|%3|")
                     .arg(codigo, QString::fromLatin1(a.saldo), QString::fromLatin1(a.lado));
        }
    }
    l << QStringLiteral("|I990|%1|").arg(l.size() - 2);
    // The I100 count follows the table of centres, now 3. The 4 in record 9990 is fixed and stands
    // for 9001, 9900, 9990 and 9999, so another 9900 line would have to raise it.
    l << QStringLiteral("|9001|0|") << QStringLiteral("|9900|I100|%1|").arg(std::size(kCentrosDemoI157))
      << QStringLiteral("|9990|4|");
    // The size is taken before this record is added, hence the + 1 to count the record itself. The
    // signature comes afterwards and must stay out of the total.
    l << QStringLiteral("|9999|%1|").arg(l.size() + 1);
    // The signature the delivery program appends after the closing record.
    l << QStringLiteral("SBRCAAEPDR0lEQU1PU1RSQS1BU1NJTkFUVVJBLURJR0lUQUw=");

    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // QSaveFile collects the text in a temporary file and puts it at the path on commit, so a
    // failure leaves an earlier file there untouched. The single writes go unchecked because an
    // error in one of them makes commit return false.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw EDatabase(QStringLiteral("Não foi possível gravar o arquivo da ECD de demonstração: %1").arg(caminho));
    // The text goes out in Latin-1 with CR LF line ends whatever the platform; a company name with
    // characters outside Latin-1 would lose them.
    for (const QString &linha : l)
        f.write(linha.toLatin1() + "\r\n");
    if (!f.commit())
        throw EDatabase(QStringLiteral("Não foi possível gravar o arquivo da ECD de demonstração: %1").arg(caminho));
}

void criaPreparacao(Connection &c, int lastMonth)
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Some systems report no data folder, and the temporary one then takes its place. The "ecd"
    // subfolder needs no preparation here, as escreveArquivo creates the missing folders.
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    // The name carries the year in which the old period ends: a sample ending in 202412 gives
    // ECD_demonstracao_2023.txt, and one ending in 202506 gives 2024.
    const int ano = firstDayOfMonth(incMonth(lastMonth, -11)).addDays(-1).year();
    criaPreparacao(c, lastMonth, QDir(pasta).filePath(QStringLiteral("ecd/ECD_demonstracao_%1.txt").arg(ano)));
}

void criaPreparacao(Connection &c, int lastMonth, const QString &caminho)
{
    // The file is written before the transaction object exists and is no part of it, so it stays
    // on disk if a later step throws.
    escreveArquivo(c, caminho, lastMonth);
    Transaction tx(c);
    TPLANO_PADRAO_ECD_I157MGR mgr(nullptr);
    mgr.SetConnection(&c);
    if (!mgr.GetImportacaoPlanoContas(DemoDatabase::kChart, kPreparacao, caminho, nullptr, true,
                                      DemoDatabase::kCostCentrePlan,
                                      QStringLiteral("Plano anterior (ECD %1)").arg(QFileInfo(caminho).completeBaseName())))
        throw EDatabase(QStringLiteral("O arquivo da ECD de demonstração não foi lido: %1").arg(caminho));

    // The table names its destinations by classification, while the mapping call needs the numeric
    // account code.
    QHash<QString, int> conta;
    for (const DemoAccount &a : DemoDatabase::chart())
        conta.insert(a.classification, a.code);
    QHash<QString, std::pair<int, QString>> antiga; // code in the file -> old account, physical classification
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCTALON, BDCODTPLA, BDCTALON_FISICO FROM PLANOS_TPLA_ECD_I157 "
                                                "WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOI157 = ?"),
                                 {DemoDatabase::kChart, kPreparacao});
        while (q.next())
            antiga.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toString()});
    }
    for (const ContaDemoI157 &a : kContasDemoI157) {
        const int destino = conta.value(QString::fromLatin1(a.destino));
        const auto it = antiga.constFind(QString::fromLatin1(a.codigo));
        // A lookup that finds nothing gives 0, so title rows and the partners' loan, which have no
        // destination, are passed over. Accounts the import did not bring in are passed over too.
        if (destino <= 0 || it == antiga.cend())
            continue;
        // Several old accounts may share a destination: both banks go to 1.1.1.02.001, where
        // 320.000 + 180.000 make the 500.000 of the capital.
        TPLANOS_TPLA_I157MGR::updateContaPreparacao(&mgr, kPreparacao, it->first, DemoDatabase::kChart, destino, 0,
                                                    false, it->second);
    }
    QSqlQuery centros = Sql::query(c,
                                   QStringLiteral("SELECT BDCTALON, BDCODTPCC FROM CENTROS_TPCC_ECD_I157 "
                                                  "WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOI157 = ?"),
                                   {DemoDatabase::kChart, kPreparacao});
    QHash<QString, int> velhos;
    while (centros.next())
        velhos.insert(centros.value(0).toString(), centros.value(1).toInt());
    // The file's codes (ADM, COM, LOG) lead to the numbers the old centres have in the database,
    // and each is then tied to the sample centre in the table.
    for (const auto &cc : kCentrosDemoI157)
        TCENTROS_TPCC_I157MGR::updatePreparacao(&mgr, kPreparacao, DemoDatabase::kChart, DemoDatabase::kCostCentrePlan,
                                                velhos.value(QString::fromLatin1(cc.codigo)), cc.destino);
    tx.commit();
}

} // namespace zorv::demoI157
