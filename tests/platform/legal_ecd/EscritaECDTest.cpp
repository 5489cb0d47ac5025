// The ECD writer on a hand-worked company, read back by a reader of its own
// (not the product's): two months of 2024 with an opening balance from the
// year before, a participant account, a three-entry transaction, a cost
// centre split, an I157 transfer, a closing on the last day and an RTF
// attachment holding "|" and CR LF.

#include "tests/platform/accounting_entries/EntriesFixture.h"
#include "tests/support/FailingDevice.h"

#include "platform/legal/OpcoesExportacaoECD.h"
#include "platform/legal/TExportacaoSpedZorvDBMGR.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace zorv::teste_ecd {

using test::EntriesTest;
using test::R;

// --- an independent reader ----------------------------------------------------------------------

struct Registro {
    QString reg;
    QStringList campos; // campos[0] is REG; campos[n] the n-th field
    // Physical line number, counted in CR LF pieces. For a J800/J801 that spans several lines it
    // is the line where the record ends, so it can run ahead of the record's position in the
    // vector.
    int linha = 0;
};

// Splits the file into records; a J800/J801 runs to the line ending with its
// end marker. Fails the test on a line without CR LF.
std::vector<Registro> lerRegistros(const QByteArray &bytes)
{
    std::vector<Registro> out;
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The final CR LF leaves an empty piece after the split, which is why the loop stops one short
    // of the end. Without that bound the empty piece would be reported as a line lacking CR.
    const QList<QByteArray> linhas = bytes.split('\n');
    // Holds the pieces of an open J800/J801 and doubles as the state flag: it always starts with
    // the register name, so non-empty means the record is still open.
    QByteArray rtf;
    int n = 0;
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
        QByteArray l = linhas[i];
        ++n;
        EXPECT_TRUE(l.endsWith('\r')) << "linha " << n << " sem CR LF";
        l.chop(1);
        if (!rtf.isEmpty()) {
            // The split removed the line break that belongs to the attachment, so it is put back
            // before joining. Lines inside the RTF skip the leading and trailing bar check, which
            // applies only to the whole record.
            rtf += "\r\n" + l;
            if (!l.endsWith("FIM|"))
                continue;
            l = rtf;
            rtf.clear();
        } else if ((l.startsWith("|J800|") || l.startsWith("|J801|")) && !l.endsWith("FIM|")) {
            rtf = l;
            continue;
        }
        EXPECT_TRUE(l.startsWith('|') && l.endsWith('|')) << l.constData();
        const QString texto = QString::fromLatin1(l);
        // Dropping the outer bars first avoids an empty field at both ends: "|0990|5|" becomes
        // {"0990", "5"}. A bar left inside an RTF would also split here and make the record fail
        // the field count in conferirEstrutura.
        QStringList campos = texto.mid(1, texto.size() - 2).split(QLatin1Char('|'));
        Registro r;
        r.reg = campos.value(0);
        r.campos = campos;
        r.linha = n;
        out.push_back(std::move(r));
    }
    EXPECT_TRUE(rtf.isEmpty()) << "registro RTF sem marca de fim";
    return out;
}

// An amount of the file: digits and at most two decimals after a comma.
Currency valor(const QString &v)
{
    // Amounts carry no sign of their own; assinado takes it from the D/C field. An empty field
    // reads as zero, because partes[0] is then empty and toLongLong gives 0.
    const QStringList partes = v.split(QLatin1Char(','));
    EXPECT_TRUE(partes.size() <= 2 && (partes.size() < 2 || partes[1].size() <= 2)) << v.toStdString();
    bool ok = false;
    const qint64 inteiro = partes[0].toLongLong(&ok);
    EXPECT_TRUE(ok || partes[0].isEmpty()) << v.toStdString();
    // Pads on the right, so a single decimal counts as tenths: "500,5" gives 50 cents and a total
    // of 50050, not 50005.
    const qint64 centavos = partes.size() > 1 ? partes[1].leftJustified(2, QLatin1Char('0')).toLongLong() : 0;
    return Currency::fromCents(inteiro * 100 + centavos);
}
// Debits are positive and credits negative throughout the checks, so a balanced set of accounts
// sums to zero. Anything other than "C", an empty indicator included, counts as a debit.
Currency assinado(const QString &v, const QString &dc) { return dc == QLatin1String("C") ? -valor(v) : valor(v); }

// Fields per register (REG included), as the layout fixes them.
const std::map<QString, int> &camposPorRegistro()
{
    // The count includes REG, so "0990" with one value has 2. A register added here must also be
    // added to hierarquia, since conferirEstrutura looks it up there with at(), which throws on a
    // missing key.
    static const std::map<QString, int> m = {
        {"0000", 23}, {"0001", 2}, {"0007", 3}, {"0035", 3}, {"0990", 2}, {"C001", 2}, {"C990", 2}, {"I001", 2},
        {"I010", 3},  {"I030", 12}, {"I050", 8}, {"I051", 3}, {"I052", 3}, {"I075", 3}, {"I100", 4}, {"I150", 3},
        {"I155", 9},  {"I157", 5},  {"I200", 6}, {"I250", 9}, {"I300", 2}, {"I310", 5}, {"I350", 2}, {"I355", 5},
        {"I990", 2},  {"J001", 2},  {"J005", 5}, {"J100", 12}, {"J150", 13}, {"J210", 9}, {"J215", 5}, {"J800", 6},
        {"J801", 7},  {"J900", 8},  {"J930", 12}, {"J932", 11}, {"J935", 4}, {"J990", 2}, {"K001", 2}, {"K990", 2},
        {"9001", 2},  {"9900", 3},  {"9990", 2}, {"9999", 2},
    };
    return m;
}

// Level and possible parents of each register.
struct Nivel {
    // Depth in the tree, 0 for the records that open and close the file. The parent must be the
    // latest record seen at depth nivel - 1.
    int nivel;
    std::set<QString> pais;
};
const std::map<QString, Nivel> &hierarquia()
{
    // An empty parent set goes with level 0, where no parent is looked up. J801 hangs from J001 at
    // level 2, unlike J800, which sits at level 3 under J005.
    static const std::map<QString, Nivel> m = {
        {"0000", {0, {}}},       {"0001", {1, {"0000"}}}, {"0007", {2, {"0001"}}}, {"0035", {2, {"0001"}}},
        {"0990", {1, {"0000"}}}, {"C001", {1, {"0000"}}}, {"C990", {1, {"0000"}}}, {"I001", {1, {"0000"}}},
        {"I010", {2, {"I001"}}}, {"I030", {3, {"I010"}}}, {"I050", {3, {"I010"}}}, {"I051", {4, {"I050"}}},
        {"I052", {4, {"I050"}}}, {"I075", {3, {"I010"}}}, {"I100", {3, {"I010"}}}, {"I150", {3, {"I010"}}},
        {"I155", {4, {"I150"}}}, {"I157", {5, {"I155"}}}, {"I200", {3, {"I010"}}}, {"I250", {4, {"I200"}}},
        {"I300", {3, {"I010"}}}, {"I310", {4, {"I300"}}}, {"I350", {3, {"I010"}}}, {"I355", {4, {"I350"}}},
        {"I990", {1, {"0000"}}}, {"J001", {1, {"0000"}}}, {"J005", {2, {"J001"}}}, {"J100", {3, {"J005"}}},
        {"J150", {3, {"J005"}}}, {"J210", {3, {"J005"}}}, {"J215", {4, {"J210"}}}, {"J800", {3, {"J005"}}},
        {"J801", {2, {"J001"}}}, {"J900", {2, {"J001"}}}, {"J930", {3, {"J900"}}}, {"J932", {3, {"J900"}}},
        {"J935", {3, {"J900"}}}, {"J990", {1, {"0000"}}}, {"K001", {1, {"0000"}}}, {"K990", {1, {"0000"}}},
        {"9001", {1, {"0000"}}}, {"9900", {2, {"9001"}}}, {"9990", {1, {"0000"}}}, {"9999", {0, {}}},
    };
    return m;
}

// Order of the registers inside the file (the layout's sequence).
int ordem(const QString &reg)
{
    // Child registers such as I155 or I250 are left out on purpose: they repeat under each parent,
    // so their place is checked through hierarquia. They get -1 from indexOf, and the caller skips
    // the order check for them.
    static const QStringList seq = {"0000", "0001", "0007", "0035", "0990", "C001", "C990", "I001", "I010", "I030",
                                    "I050", "I075", "I100", "I150", "I200", "I300", "I350", "I990", "J001", "J005",
                                    "J801", "J900", "J990", "K001", "K990", "9001", "9990", "9999"};
    return int(seq.indexOf(reg));
}

// Every structural rule of the file; returns the failures as text.
QStringList conferirEstrutura(const std::vector<Registro> &rs)
{
    QStringList f;
    if (rs.empty())
        return {QStringLiteral("arquivo vazio")};
    if (rs.front().reg != QLatin1String("0000") || rs.back().reg != QLatin1String("9999"))
        f << QStringLiteral("primeiro ou último registro errado");
    std::map<QString, qint64> porRegistro;
    std::map<QChar, qint64> porBloco;
    // Latest register seen at each depth, that is, the path from the file's root to the current
    // record.
    std::map<int, QString> ultimoNoNivel;
    int ultimaOrdem = -1;
    for (const Registro &r : rs) {
        // Counted before the lookup, so an unknown register still enters the block and file totals
        // instead of causing further false mismatches.
        ++porRegistro[r.reg];
        ++porBloco[r.reg[0]];
        const auto c = camposPorRegistro().find(r.reg);
        if (c == camposPorRegistro().end()) {
            f << QStringLiteral("registro desconhecido %1").arg(r.reg);
            continue;
        }
        if (r.campos.size() != c->second)
            f << QStringLiteral("%1 na linha %2 com %3 campos").arg(r.reg).arg(r.linha).arg(r.campos.size());
        const Nivel &n = hierarquia().at(r.reg);
        // If the level above was never opened, operator[] yields an empty name, which is in no
        // parent set, so the record is reported as misplaced. An I157 straight after an I150 fails
        // this way because level 4 has been erased.
        if (n.nivel > 0 && !n.pais.count(ultimoNoNivel[n.nivel - 1]))
            f << QStringLiteral("%1 na linha %2 sob %3").arg(r.reg).arg(r.linha).arg(ultimoNoNivel[n.nivel - 1]);
        ultimoNoNivel[n.nivel] = r.reg;
        // A new record closes everything deeper. Without this, an I157 under a second I150 could
        // still find the I155 of the previous month as its parent.
        for (int k = n.nivel + 1; k < 8; ++k)
            ultimoNoNivel.erase(k);
        const int o = ordem(r.reg);
        if (o >= 0) {
            // Equal positions pass, so I050, I150 or I200 may repeat. The position then follows
            // even a misplaced register: I200 (14), I100 (12), I150 (13) gives one failure, at
            // I100, not one for every later record.
            if (o < ultimaOrdem)
                f << QStringLiteral("%1 fora de ordem na linha %2").arg(r.reg).arg(r.linha);
            ultimaOrdem = o;
        }
    }
    // Totals count records, not physical lines: an attachment with line breaks inside is one
    // record. This is the number expected in 9999, I030 and J900.
    const qint64 total = qint64(rs.size());
    for (const Registro &r : rs) {
        if (r.reg.endsWith(QLatin1String("990")) && r.reg != QLatin1String("9990")) {
            // The block total includes its opening and closing records, and for block 0 also the
            // 0000 itself, because the block is simply the first character of the register.
            qint64 esperado = porBloco[r.reg[0]];
            if (r.campos.value(1).toLongLong() != esperado)
                f << QStringLiteral("%1 diz %2, o bloco tem %3").arg(r.reg, r.campos.value(1)).arg(esperado);
        }
        if (r.reg == QLatin1String("9900")) {
            // The -1 makes a 9900 for a register absent from the file fail even when it states 0,
            // which a plain map lookup would accept.
            const qint64 n = porRegistro.count(r.campos.value(1)) ? porRegistro[r.campos.value(1)] : -1;
            if (r.campos.value(2).toLongLong() != n)
                f << QStringLiteral("9900 de %1 diz %2, há %3").arg(r.campos.value(1), r.campos.value(2)).arg(n);
        }
        // Block 9 counts 9001, the 9900 rows, the 9990 itself and also the 9999 that comes after
        // it.
        if (r.reg == QLatin1String("9990") && r.campos.value(1).toLongLong() != porBloco[QLatin1Char('9')])
            f << QStringLiteral("9990 diz %1").arg(r.campos.value(1));
        if ((r.reg == QLatin1String("9999") && r.campos.value(1).toLongLong() != total) ||
            (r.reg == QLatin1String("I030") && r.campos.value(4).toLongLong() != total) ||
            (r.reg == QLatin1String("J900") && r.campos.value(5).toLongLong() != total))
            f << QStringLiteral("%1 com total de linhas errado (%2)").arg(r.reg).arg(total);
    }
    // Every register present has its 9900.
    std::set<QString> listados;
    for (const Registro &r : rs)
        if (r.reg == QLatin1String("9900"))
            listados.insert(r.campos.value(1));
    // The reverse of the 9900 check above: that one finds rows with a wrong count, this one finds
    // registers with no row at all.
    for (const auto &[reg, n] : porRegistro)
        if (!listados.count(reg))
            f << QStringLiteral("sem 9900 para %1").arg(reg);
    return f;
}

// The arithmetic of blocks I: I155 rows, continuity, each period's trial
// balance, I200 against its I250, I155 movements against the partidas and
// the closing entries against I355.
QStringList conferirAritmetica(const std::vector<Registro> &rs)
{
    QStringList f;
    struct Periodo {
        QDate ini, fim;
        // These maps are keyed by account and cost centre, the same pair as in I155 and I250, so
        // an account split over centres has several rows that are checked separately.
        std::map<std::pair<QString, QString>, std::pair<Currency, Currency>> mov; // deb, cred from I155
        std::map<std::pair<QString, QString>, Currency> inicial, final;
    };
    std::vector<Periodo> ps;
    std::map<std::pair<QString, QString>, std::pair<Currency, Currency>> partidas; // by period index below
    // Movement summed from the I250 rows, under the index of the period holding the I200 date plus
    // account and cost centre. It is compared with the I155 figures once the whole file has been
    // read.
    std::map<std::pair<int, std::pair<QString, QString>>, std::pair<Currency, Currency>> porPeriodo;
    std::map<std::pair<QDate, QString>, Currency> encerramento; // signed E partidas per date and account
    std::map<std::pair<QDate, QString>, Currency> i355;
    const Registro *i200 = nullptr;
    QDate dataI200, dataI350;
    Currency deb, cred;
    // An I200 can be judged only after its last I250, so it stays pending until another record
    // shows that its entries are over. Debits, credits and the stated value must all agree; the
    // sums are then reset for the next one.
    auto fechaI200 = [&]() {
        if (!i200)
            return;
        if (deb != cred || valor(i200->campos[3]) != deb)
            f << QStringLiteral("I200 %1: valor %2, débitos %3, créditos %4")
                     .arg(i200->campos[1], i200->campos[3], deb.toString(), cred.toString());
        i200 = nullptr;
        deb = cred = Currency();
    };
    // Running sum of the I157 rows under the current I155, not just the last of them.
    Currency ultimoI157;
    const Registro *i155 = nullptr;
    auto fechaI157 = [&](bool teveI157) {
        // An I155 without I157 rows is accepted as it stands. With them, their signed sum must
        // equal its opening balance: Caixa's 1000,00 D against 1000,00 D plus 0,00 D.
        if (i155 && teveI157 && assinado(i155->campos[3], i155->campos[4]) != ultimoI157)
            f << QStringLiteral("I155 %1: saldo inicial diferente da soma dos I157").arg(i155->campos[1]);
    };
    bool teveI157 = false;
    std::map<QString, QString> natureza;
    for (const Registro &r : rs) {
        const QStringList &c = r.campos;
        if (r.reg == QLatin1String("I050"))
            natureza[c[5]] = c[2];
        // Any other register ends the group of the last I155, so its I157 rows are checked here;
        // an I155 followed by another I155 is checked in its own branch below.
        if (r.reg != QLatin1String("I157") && r.reg != QLatin1String("I155") && i155) {
            fechaI157(teveI157);
            i155 = nullptr;
        }
        if (r.reg == QLatin1String("I150")) {
            ps.push_back({QDate::fromString(c[1], QStringLiteral("ddMMyyyy")), QDate::fromString(c[2], QStringLiteral("ddMMyyyy")), {}, {}, {}});
        } else if (r.reg == QLatin1String("I155")) {
            fechaI157(teveI157);
            i155 = &r;
            teveI157 = false;
            ultimoI157 = Currency();
            const Currency ini = assinado(c[3], c[4]), fim = assinado(c[7], c[8]);
            // With debits positive this covers both kinds of account. Caixa in January: 1000 + 0 -
            // 100 = 900 D.
            if (ini + valor(c[5]) - valor(c[6]) != fim)
                f << QStringLiteral("I155 %1/%2: inicial + débitos - créditos difere do final").arg(c[1], c[2]);
            // Needs an I150 earlier in the file, which the hierarchy check in conferirEstrutura
            // reports on when it is absent.
            Periodo &p = ps.back();
            p.mov[{c[1], c[2]}] = {valor(c[5]), valor(c[6])};
            p.inicial[{c[1], c[2]}] = ini;
            p.final[{c[1], c[2]}] = fim;
        } else if (r.reg == QLatin1String("I157")) {
            teveI157 = true;
            ultimoI157 += assinado(c[3], c[4]);
        } else if (r.reg == QLatin1String("I200")) {
            fechaI200();
            i200 = &r;
            dataI200 = QDate::fromString(c[2], QStringLiteral("ddMMyyyy"));
        } else if (r.reg == QLatin1String("I250")) {
            const Currency v = valor(c[3]);
            (c[4] == QLatin1String("D") ? deb : cred) += v;
            // The I250 has no date of its own; the period comes from the date of the I200 above
            // it, with both ends of the period included.
            int k = -1;
            for (int i = 0; i < int(ps.size()); ++i)
                if (ps[i].ini <= dataI200 && dataI200 <= ps[i].fim)
                    k = i;
            auto &m = porPeriodo[{k, {c[1], c[2]}}];
            (c[4] == QLatin1String("D") ? m.first : m.second) += v;
            // Cost centres are folded here, as only date and account form the key. I355 is summed
            // the same way, so the two can be compared account by account.
            if (i200->campos[4] == QLatin1String("E"))
                encerramento[{dataI200, c[1]}] += c[4] == QLatin1String("D") ? v : -v;
        } else if (r.reg == QLatin1String("I350")) {
            // This branch does not reach the final else, so it has to close a pending I200 itself.
            fechaI200();
            dataI350 = QDate::fromString(c[1], QStringLiteral("ddMMyyyy"));
        } else if (r.reg == QLatin1String("I355")) {
            i355[{dataI350, c[1]}] += assinado(c[3], c[4]);
        } else {
            // Other registers also end the entries. In particular the record after the last I200
            // group, such as I990, triggers its check.
            fechaI200();
        }
    }
    for (std::size_t i = 0; i < ps.size(); ++i) {
        Currency somaIni, somaFim, somaDeb, somaCred;
        for (const auto &[k, v] : ps[i].inicial)
            somaIni += v;
        for (const auto &[k, v] : ps[i].final)
            somaFim += v;
        for (const auto &[k, v] : ps[i].mov) {
            somaDeb += v.first;
            somaCred += v.second;
            const auto p = porPeriodo.find({int(i), k});
            // An account with a balance but no entries in the period has no sum in porPeriodo and
            // must show zero debits and credits in its I155.
            const auto mov = p == porPeriodo.end() ? std::pair<Currency, Currency>() : p->second;
            if (mov != v)
                f << QStringLiteral("I155 %1/%2 do período %3 não bate com as partidas").arg(k.first, k.second).arg(i + 1);
        }
        // The opposite direction: entries posted to an account and centre for which the period has
        // no I155.
        for (const auto &[k, v] : porPeriodo)
            if (k.first == int(i) && !ps[i].mov.count(k.second))
                f << QStringLiteral("partidas de %1 sem I155 no período %2").arg(k.second.first).arg(i + 1);
        // Signed balances must cancel out. January closes with 900 Caixa + 500 customers - 500
        // bank + 400 rent + 200 salaries - 1000 capital - 500 sales = 0.
        if (!somaIni.isZero() || !somaFim.isZero() || somaDeb != somaCred)
            f << QStringLiteral("balancete do período %1 não fecha").arg(i + 1);
        if (i > 0)
            for (const auto &[k, v] : ps[i - 1].final)
                if (!v.isZero() && ps[i].inicial[k] != v)
                    f << QStringLiteral("saldo de %1 não continua no período %2").arg(k.first).arg(i + 1);
    }
    // The equity account receives E entries too but has no I355, hence the filter on the nature
    // taken from I050. Sales closed by a debit of 500 give +500 here, and the I355 of 500,00 C
    // gives -500, its opposite.
    for (const auto &[k, v] : encerramento)
        if (natureza[k.second] == QLatin1String("04") && i355[k] != -v)
            f << QStringLiteral("I355 de %1 não é o oposto do encerramento").arg(k.second);
    return f;
}

// The reference files beside this source; a relative __FILE__ is relative
// to the build folder, the parent of the test binary's folder.
QString pastaReferenciaEcd()
{
    // An absolute __FILE__ is used as it is; the branch below only resolves the relative form, so
    // the result does not depend on the current working directory.
    QFileInfo fonte(QString::fromUtf8(__FILE__));
    if (fonte.isRelative())
        fonte = QFileInfo(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(fonte.filePath()));
    return fonte.dir().filePath(QStringLiteral("golden"));
}

// --- the company ----------------------------------------------------------------------------------

enum : int {
    // These codes are inserted by SetUp and come back in the expected texts: participant 7 appears
    // as the nine-digit suffix in "1.1.02.000000007".
    kCapital = 31,   // 3.1 equity
    kLucros = 32,    // 3.2 equity
    kCliente = 7,    // participant
    kPlanoHist = 3,
};

// Company whose figures can be followed by hand. After the February closing, Caixa has 1400 D, the
// bank 500 C, capital 1000 C and accumulated profit 100 D (500 of sales less 400 rent and 200
// salaries), while customers, sales and expenses are at zero. Changing an entry in SetUp changes
// the expected indexes, amounts and reference file.
class EscritaECDTest : public EntriesTest {
protected:
    void SetUp() override
    {
        // Must run first: the statements below use its connection and mgr, and the UPDATE of
        // company 1 would silently change nothing if that row did not exist yet.
        EntriesTest::SetUp();
        Connection &c = conn();
        // The fourth placeholder is the account type: 0 for the heading "3", 1 for the two
        // accounts below it that take entries. The trial balance test keeps type 1 as well.
        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, "
                                             "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (10, ?, ?, ?, ?, 2, ?, 0)");
        Sql::exec(c, conta, {8, QStringLiteral("3"), QStringLiteral("Patrimônio líquido"), 0, 1});
        Sql::exec(c, conta, {kCapital, QStringLiteral("3.1"), QStringLiteral("Capital social"), 1, 2});
        Sql::exec(c, conta, {kLucros, QStringLiteral("3.2"), QStringLiteral("Lucros acumulados"), 1, 2});
        // The curly quotes and the dash do not exist in Latin-1. The I050 of this participant is
        // expected with straight quotes and a hyphen.
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER) VALUES (?, ?)"),
                  {kCliente, QStringLiteral("Cliente “Sete” – Ltda")});
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCNPJEMP = '11.222.333/0001-81', BDSIGLAUF = 'SP', "
                                    "BDCODPLAPADRAOREF = 1, BDCODHIST = ? WHERE BDCODEMP = 1"),
                  {int(kPlanoHist)});
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (?, 'Históricos')"), {int(kPlanoHist)});
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (?, 1, 'Venda conforme nota'), "
                                    "(?, 2, 'Pagamento – aluguel')"),
                  {int(kPlanoHist), int(kPlanoHist)});
        // The signers: an accountant and the partner who answers.
        Sql::exec(c, QStringLiteral("INSERT INTO TCONTADOR_PADRAO (BDCODCONT, BDNOMECONT, BDCPFCONT, BDQUALIFICACAOSOC, "
                                    "BDCRCCONT, BDUFCRC, BDINDCRC, BDDDDCONT, BDFONECONT, BDEMAILCONT, BDDATAVALIDACONT) "
                                    "VALUES (4, 'Ana Contadora', '529.982.247-25', 1, '1SP123456', 'SP', 'SP/2024/000123', "
                                    "'11', '3333-4444', 'ana@exemplo.com.br', '2025-06-30')"));
        // Stored with punctuation, as is the accountant's CPF; J930 must show digits only, here
        // 11144477735.
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC) VALUES (1, 1, '111.444.777-35')"));
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC, BDQUALISPEDSOC, "
                                    "BDRESPONSAVELSOC) VALUES (1, 1, 202001, 'Bruno Sócio', 6, 'TRUE')"));
        // Referential mapping of the cash account only: the others are warned about.
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODTPLAREF) "
                                    "SELECT 2024, 10, ?, 1, MIN(BDCODTPLAREF) FROM PLANOS_TPLA_ECF_PADRAO "
                                    "WHERE BDCODPLAPADRAOREF = 1 AND BDTIPCTA = 1"),
                  {int(test::kCaixa)});
        // The old chart: its cash account carried 1.000,00 D into Caixa.
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDNOME) "
                                    "VALUES (10, 1, 'Plano antigo')"));
        // The two old accounts add up to 1000 D, exactly Caixa's opening balance. The second has a
        // zero value on purpose, to show that it still gets an I157.
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCODTPLA, BDCTALON, "
                                    "BDNOMCTA, BDTIPCTA, BDVALOR_ORIGINAL, BDDEBCRE_ORIGINAL) VALUES "
                                    "(10, 1, 1, '1.01', 'Caixa antigo', 1, ?, 'D'), (10, 1, 2, '1.02', 'Banco antigo', 1, 0, 'D')"),
                  {R("1000").raw()});
        // Both old accounts point to the same new one, so two I157 rows end up under a single
        // I155.
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_I157 (BDCODPLAPADRAOECD, BDCODPLAPADRAOI157, BDCODTPLAI157, "
                                    "BDCODPLAPADRAO, BDCODTPLA) VALUES (10, 1, 1, 10, ?), (10, 1, 2, 10, ?)"),
                  {int(test::kCaixa), int(test::kCaixa)});

        // Dated before the exported period, so it reaches the file only as an opening balance and
        // gets no I200 of its own.
        lanca(QDate(2023, 12, 31), test::kCaixa, kCapital, "1000");
        // January: a sale to the participant, a transaction of three
        // one-sided entries, rent split over two cost centres.
        lanca(QDate(2024, 1, 10), test::kClientes, test::kVendas, "500", 1, QStringLiteral("NF 12"), kCliente);
        // Account 0 leaves that side empty. The three entries balance only together, 300 + 200
        // against 500, and the shared transaction number 77 is what joins them into one I200.
        lanca(QDate(2024, 1, 15), test::kAluguel, 0, "300", 2, QString(), 0, 77);
        lanca(QDate(2024, 1, 15), test::kSalarios, 0, "200", 0, QStringLiteral("Folha de janeiro"), 0, 77);
        lanca(QDate(2024, 1, 15), 0, test::kBanco, "500", 0, QStringLiteral("Débito em conta"), 0, 77);
        {
            // Built by hand because lanca has no parameter for cost centres. The shares, 60 and
            // 40, add up to the full 100 of the entry.
            Lancamento l = entry(1, QDate(2024, 1, 20), test::kAluguel, test::kCaixa, "100");
            l.complemento = QStringLiteral("Rateio");
            l.rateios = {{0, test::kPlanoCC, 10, R("60"), 60}, {0, test::kPlanoCC, 11, R("40"), 40}};
            mgr->Lancar(l);
        }
        // February: the participant pays; a text with a bar, a tab and quotes.
        lanca(QDate(2024, 2, 5), test::kCaixa, test::kClientes, "500", 0, QStringLiteral("Recebido | “NF 12”\tparcela 1/1"),
              0, 0, kCliente);
        // The closing on the last day.
        lanca(QDate(2024, 2, 29), test::kVendas, kLucros, "500", 0, QStringLiteral("Encerramento"), 0, 0, 0, 10);
        // Rent closes with 400, the 300 from the transaction plus the 100 split over the centres.
        // The last argument, type 10, is what should turn these entries into I200 rows marked E.
        lanca(QDate(2024, 2, 29), kLucros, test::kAluguel, "400", 0, QStringLiteral("Encerramento"), 0, 0, 0, 10);
        lanca(QDate(2024, 2, 29), kLucros, test::kSalarios, "200", 0, QStringLiteral("Encerramento"), 0, 0, 0, 10);

        // Lives in the same folder as the export, so the tests that list the folder expect to find
        // it there.
        rtf = m_dir.filePath(QStringLiteral("notas.rtf"));
        QFile f(rtf);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Nota 1 | tabela\r\n\\par segunda linha}\r\n");
    }

    // The credit participant comes after the transaction number, away from the debit one, so a
    // receipt has to pass 0, 0, kCliente. Either account may be 0 for a one-sided entry.
    void lanca(const QDate &data, int debito, int credito, const char *v, int historico = 0,
               const QString &complemento = QString(), int terceiroDeb = 0, qint64 transacao = 0, int terceiroCred = 0,
               int tipo = 1)
    {
        Lancamento l = entry(1, data, debito, credito, v);
        l.historico = historico;
        l.complemento = complemento;
        l.terceiroDebito = terceiroDeb;
        l.terceiroCredito = terceiroCred;
        l.transacao = transacao;
        l.tipoLancamento = tipo;
        mgr->Lancar(l);
    }

    // A complete, valid set of options; tests copy it and change one or two fields. It reads rtf,
    // so it may be called only after SetUp.
    OpcoesExportacaoECD opcoes()
    {
        OpcoesExportacaoECD op;
        op.empresa = 1;
        op.dataIni = QDate(2024, 1, 1);
        op.dataFim = QDate(2024, 2, 29);
        op.dataEncerramentoSocial = QDate(2024, 2, 29);
        op.pasta = m_dir.path();
        op.matrizFiliais = QStringLiteral("1");
        op.numeroLivroDiario = 3;
        op.exportarCentroCusto = true;
        op.mudancaPlanoContas = 1;
        op.temI157 = true;
        op.preparacaoI157 = 1;
        op.contadores = QStringLiteral("4");
        op.temEncerramento = true;
        op.anexosJ800 = {{QStringLiteral("010"), rtf, QStringLiteral("Notas explicativas")}};
        return op;
    }

    // Exports to memory through the static writer, so nothing is created in the folder and the
    // result can be compared byte by byte with a generated file.
    QByteArray escreve(const OpcoesExportacaoECD &op, QStringList *avisos = nullptr)
    {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        TExportacaoSpedZorvDBMGR::EscreverECD(conn(), op, b, avisos);
        return b.data();
    }

    // Keeps the order of the file, which the tests rely on when they index the result. The
    // pointers refer into rs, so rs must outlive them; never pass a temporary.
    static std::vector<const Registro *> doTipo(const std::vector<Registro> &rs, const char *reg)
    {
        std::vector<const Registro *> out;
        for (const Registro &r : rs)
            if (r.reg == QLatin1String(reg))
                out.push_back(&r);
        return out;
    }

    // Removed with its contents when the fixture is destroyed, so each test starts with an empty
    // folder of its own.
    QTemporaryDir m_dir;
    QString rtf;
};

TEST_P(EscritaECDTest, OArquivoSegueOLeiauteEFechaSuasContas)
{
    QStringList avisos;
    const QByteArray bytes = escreve(opcoes(), &avisos);
    // Through uchar because plain char may be signed, which would make accented letters such as
    // 0xF3 negative. The range 0x80 to 0x9F is also refused: Latin-1 has only control codes there,
    // and curly quotes in Windows-1252 would fall into it.
    for (char ch : bytes)
        ASSERT_FALSE((uchar(ch) < 0x20 && ch != '\r' && ch != '\n') || (uchar(ch) >= 0x80 && uchar(ch) < 0xA0))
            << "byte de controle " << int(uchar(ch));
    const std::vector<Registro> rs = lerRegistros(bytes);
    EXPECT_EQ(conferirEstrutura(rs), QStringList());
    EXPECT_EQ(conferirAritmetica(rs), QStringList());

    // The transaction of three entries is one I200 of 500,00; the sale to
    // the participant posts to the participant's sub-account.
    const auto i200 = doTipo(rs, "I200");
    // In order: the sale, the joined transaction, the split rent, the receipt and three closings.
    // The entry of 2023 is not among them. ASSERT, because fixed indexes are used next.
    ASSERT_EQ(i200.size(), 1u + 1u + 1u + 1u + 3u);
    EXPECT_EQ(i200[1]->campos.mid(2, 3), (QStringList{"15012024", "500,00", "N"}));
    const auto i250 = doTipo(rs, "I250");
    // The I250 rows run across the I200 groups: 0 and 1 belong to the sale, 2 to 4 to the
    // transaction, 5 to 7 to the rent and 8 starts the receipt. An extra entry in SetUp shifts
    // these indexes.
    EXPECT_EQ(i250[0]->campos.mid(1, 7),
              (QStringList{"1.1.02.000000007", "", "500,00", "D", "", "1", "NF 12"}));
    // Rent split over the two centres: one partida per centre.
    EXPECT_EQ(i250[5]->campos.mid(1, 4), (QStringList{"5.1", "1.01", "60,00", "D"}));
    EXPECT_EQ(i250[6]->campos.mid(1, 4), (QStringList{"5.1", "1.02", "40,00", "D"}));
    // The bar, the tab and the curly quotes of the complement.
    EXPECT_EQ(i250[8]->campos[7], QStringLiteral("Recebido   \"NF 12\" parcela 1/1"));
    // Closing entries are E, with I355 on the closing day.
    EXPECT_EQ(i200[4]->campos[4], QStringLiteral("E"));
    const auto i355 = doTipo(rs, "I355");
    ASSERT_EQ(i355.size(), 3u);
    // The balance before closing: sales stood at 500 C although the account ends the day at zero.
    EXPECT_EQ(i355[0]->campos.mid(1, 4), (QStringList{"4.1", "", "500,00", "C"}));
    EXPECT_EQ(doTipo(rs, "I350")[0]->campos[1], QStringLiteral("29022024"));

    // The participant account turns synthetic with its participant below.
    std::map<QString, QStringList> i050;
    for (const Registro *r : doTipo(rs, "I050"))
        i050[r->campos[5]] = r->campos;
    EXPECT_EQ(i050["1.1.02"][3], QStringLiteral("S"));
    // The participant takes the analytic role one level below: level 4, with the original account
    // 1.1.02 as its parent.
    EXPECT_EQ(i050["1.1.02.000000007"].mid(3, 5),
              (QStringList{"A", "4", "1.1.02.000000007", "1.1.02", "Cliente \"Sete\" - Ltda"}));
    // The transfer from the old chart under the first month's Caixa.
    const auto i157 = doTipo(rs, "I157");
    ASSERT_EQ(i157.size(), 2u);
    EXPECT_EQ(i157[0]->campos.mid(1, 4), (QStringList{"1.01", "", "1000,00", "D"}));
    EXPECT_EQ(i157[1]->campos.mid(1, 4), (QStringList{"1.02", "", "0,00", "D"}));

    // Signers: the accountant (900) and the partner who answers.
    const auto j930 = doTipo(rs, "J930");
    ASSERT_EQ(j930.size(), 2u);
    EXPECT_EQ(j930[0]->campos.mid(1, 4), (QStringList{"Ana Contadora", "52998224725", "Contador", "900"}));
    EXPECT_EQ(j930[0]->campos[11], QStringLiteral("N"));
    EXPECT_EQ(j930[1]->campos.mid(1, 2), (QStringList{"Bruno Sócio", "11144477735"}));
    EXPECT_EQ(j930[1]->campos[11], QStringLiteral("S"));
    // Names in Latin-1; warnings for the accounts without referential mapping.
    EXPECT_TRUE(bytes.contains("|Bruno S\xF3" "cio|"));
    EXPECT_TRUE(avisos.filter(QStringLiteral("não tem conta referencial")).size() > 0) << avisos.join('\n').toStdString();
    // Caixa is the one account mapped in SetUp, so one I051 is expected and the remaining accounts
    // lead to the warnings checked above.
    EXPECT_TRUE(doTipo(rs, "I051").size() == 1);
}

TEST_P(EscritaECDTest, OsSaldosI155SaoOsDoBalancete)
{
    const std::vector<Registro> rs = lerRegistros(escreve(opcoes()));
    // The final balances of February, summed per account of the chart
    // (participants and cost centres folded), against the trial balance.
    std::map<QString, Currency> doArquivo;
    // Turned on or off by each I150, so the I155 rows that follow belong to the month last
    // announced.
    bool fevereiro = false;
    for (const Registro &r : rs) {
        if (r.reg == QLatin1String("I150"))
            fevereiro = r.campos[1] == QLatin1String("01022024");
        if (fevereiro && r.reg == QLatin1String("I155")) {
            QString conta = r.campos[1];
            // Removes the participant suffix so that sub-accounts add up under their chart
            // account; rows of different cost centres merge in the += below.
            if (conta.startsWith(QLatin1String("1.1.02.")))
                conta = QStringLiteral("1.1.02");
            doArquivo[conta] += assinado(r.campos[7], r.campos[8]);
        }
    }
    FiltroSaldos f;
    f.empresas = {1};
    f.mesInicial = 202402;
    f.mesFinal = 202402;
    f.contabilizacao = 1;
    f.plano = 10;
    f.semMovimento = false;
    std::map<QString, Currency> balancete;
    // Accounts that are zero in every column are dropped, but one with a zero final balance stays
    // if it moved or had an opening balance. Customers in February, 500 to 0, must therefore
    // appear on both sides, since the map comparison also covers the keys.
    for (const SaldoConta &s : TSaldosContabeis::SaldosPeriodo(conn(), f))
        if (s.tipo == 1 && (!s.atual.isZero() || !s.debitos.isZero() || !s.creditos.isZero() || !s.anterior.isZero()))
            balancete[s.classificacao] = s.atual;
    EXPECT_EQ(doArquivo, balancete);
}

TEST_P(EscritaECDTest, OMesmoArquivoNosDoisBancosIgualAoDeReferencia)
{
    OpcoesExportacaoECD op = opcoes();
    // The attachment's path is not part of the file; the folder is.
    const QByteArray bytes = escreve(op);
    const QString golden = QDir(pastaReferenciaEcd()).filePath(QStringLiteral("ecd_empresa_teste.txt"));
    // Rewrites the reference from the sqlite run alone; the other backend still compares against
    // that file, so a difference between the two shows up even while regenerating.
    if (qEnvironmentVariableIsSet("ZORV_ECD_GOLDEN_WRITE") && GetParam() == "sqlite") {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
    }
    // The writing QFile was closed at the end of its block, so its data is on disk before this one
    // reads it.
    QFile g(golden);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QByteArray esperado = g.readAll();
    EXPECT_EQ(bytes, esperado) << QString::fromLatin1(bytes).toStdString();
}

TEST_P(EscritaECDTest, UmDispositivoQueFalhaDaUmErroClaro)
{
    const QByteArray inteiro = escreve(opcoes());
    // Covers failure at the first byte, early, in the middle and on the very last byte. The last
    // case proves that an error in the final write is raised too, instead of leaving a file one
    // byte short.
    for (qint64 limite : {qint64(0), qint64(1), qint64(200), inteiro.size() / 2, inteiro.size() - 1}) {
        SCOPED_TRACE(limite);
        test::FailingDevice d(limite);
        try {
            TExportacaoSpedZorvDBMGR::EscreverECD(conn(), opcoes(), d);
            ADD_FAILURE() << "gravou sem erro";
        } catch (const ErroExportacaoECD &e) {
            // The message must be the same wherever the device gives out.
            EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo da ECD: disco cheio."));
        }
        EXPECT_LE(d.transferred(), limite);
    }
}

TEST_P(EscritaECDTest, OArquivoSoApareceCompletoComSeuNome)
{
    TExportacaoSpedZorvDBMGR mgr;
    mgr.SetConnection(&conn());
    mgr.SetOpcoes(opcoes());
    const QString esperado = QDir(m_dir.path()).filePath(QStringLiteral("ECD000001_G_2024_02.txt"));
    // A run cancelled halfway leaves nothing in the folder.
    int perguntas = 0;
    // Answers no three times and yes from the fourth question on, so the export is stopped after
    // it has started. The lambda refers to the local counter and is replaced before the second
    // run.
    mgr.SetCancelado([&] { return ++perguntas > 3; });
    try {
        mgr.Gerar();
        ADD_FAILURE() << "não foi cancelada";
    } catch (const ErroExportacaoECD &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Exportação da ECD cancelada pelo usuário."));
    }
    // The attachment put there by SetUp is the one file allowed; neither the export nor a partial
    // file may remain.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notas.rtf")});
    EXPECT_TRUE(mgr.ArquivoGerado().isEmpty());

    // An empty function removes the cancel check. The same object then runs again, which shows
    // that a cancelled export leaves no state that blocks the next one.
    mgr.SetCancelado({});
    EXPECT_EQ(mgr.Gerar(), esperado);
    EXPECT_EQ(mgr.ArquivoGerado(), esperado);
    QFile f(esperado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), escreve(opcoes()));
    // The attachment and the finished export: no temporary file is left beside them.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_P(EscritaECDTest, RecusaAnosSemLeiauteEFormasQueDependemDeOutrosRegistros)
{
    // One refused configuration: a name for the trace, the change applied to valid options and a
    // fragment that the error message must contain.
    struct Caso {
        const char *nome;
        std::function<void(OpcoesExportacaoECD &)> muda;
        QString trecho;
    };
    const std::vector<Caso> casos = {
        {"2019", [](OpcoesExportacaoECD &o) { o.dataIni = QDate(2019, 1, 1); o.dataFim = QDate(2019, 12, 31); },
         QStringLiteral("ano 2019")},
        {"R", [](OpcoesExportacaoECD &o) { o.formaEscrituracao = 1; }, QStringLiteral("I012 e I015")},
        {"A", [](OpcoesExportacaoECD &o) { o.formaEscrituracao = 2; }, QStringLiteral("I012 e I015")},
        {"Z", [](OpcoesExportacaoECD &o) { o.formaEscrituracao = 5; }, QStringLiteral("I500 a I555")},
        {"consolidadora", [](OpcoesExportacaoECD &o) { o.consolidadora = true; }, QStringLiteral("bloco K")},
        {"dois anos", [](OpcoesExportacaoECD &o) { o.dataFim = QDate(2025, 1, 31); }, QStringLiteral("mesmo ano")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each case, so a change made by one cannot cause the refusal expected
        // from the next.
        OpcoesExportacaoECD op = opcoes();
        c.muda(op);
        TExportacaoSpedZorvDBMGR mgr;
        mgr.SetConnection(&conn());
        mgr.SetOpcoes(op);
        try {
            mgr.Gerar();
            ADD_FAILURE() << "exportou";
        } catch (const ErroExportacaoECD &e) {
            EXPECT_TRUE(e.message().contains(c.trecho)) << e.message().toStdString();
        }
        // A refusal must leave the folder as it was, with just the attachment.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notas.rtf")});
    }
    // The layout of a year comes from one table.
    EXPECT_EQ(TExportacaoSpedZorvDBMGR::VersaoLeiaute(2020), QStringLiteral("9.00"));
    EXPECT_EQ(TExportacaoSpedZorvDBMGR::VersaoLeiaute(2024), QStringLiteral("9.00"));
}

TEST_P(EscritaECDTest, LivroDeBalancetesDiarios)
{
    OpcoesExportacaoECD op = opcoes();
    op.formaEscrituracao = 3;
    // Without centres the daily totals are per account, and the split rent of 20 January does not
    // produce separate rows.
    op.exportarCentroCusto = false;
    const std::vector<Registro> rs = lerRegistros(escreve(op));
    // conferirAritmetica is not called here: it rebuilds movements from I250 rows, which this form
    // does not have, so it would report each I155 with movement.
    EXPECT_EQ(conferirEstrutura(rs), QStringList());
    EXPECT_TRUE(doTipo(rs, "I200").empty());
    EXPECT_TRUE(doTipo(rs, "I075").empty());
    // Each day's debits equal its credits; the transaction day sums 500,00 each way.
    std::map<QString, std::pair<Currency, Currency>> dias;
    QString dia;
    for (const Registro &r : rs) {
        if (r.reg == QLatin1String("I300"))
            dia = r.campos[1];
        if (r.reg == QLatin1String("I310")) {
            // I310 holds a day's totals for an account, so debits and credits are summed
            // separately under the date of the I300 above it.
            dias[dia].first += valor(r.campos[3]);
            dias[dia].second += valor(r.campos[4]);
        }
    }
    for (const auto &[d, v] : dias)
        EXPECT_EQ(v.first, v.second) << d.toStdString();
    // Also guards the loop above, which would pass with no days at all. The 500 is 300 of rent
    // plus 200 of salaries.
    EXPECT_EQ(dias["15012024"].first, R("500"));
}

// Instantiates the tests for the database backends; the reference file test reads the backend's
// name through GetParam.
ZORV_ON_EACH_BACKEND(EscritaECDTest);

} // namespace zorv::teste_ecd
