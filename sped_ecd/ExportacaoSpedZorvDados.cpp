/*
 * Data and text rules behind the choices of an ECD export screen. The functions share no state:
 * some run one select on the caller's Connection, others turn values into list items or read a
 * value back out of an item. The item text is therefore a contract: CodigosContadores relies on
 * the hyphen written by ItemContador, and ArquivoDoItem on the "- " kept by ItemAnexo. The choices
 * for situation and purpose also depend on the final year, so the same position can mean different
 * things.
 */
#include "sped_ecd/ExportacaoSpedZorvDados.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QFile>
#include <QSqlQuery>

namespace zorv::ecdtela {

namespace {

// The BDTIPOLAN value that both closing queries filter on.
constexpr int kTipoEncerramento = 10;

// Entries of the book: those of both books (0) count in each.
QString condicaoLivro() { return QStringLiteral("COALESCE(BDCONTABILIZACAO, 0) IN (0, ?)"); }

// Only the word TRUE counts, in any case and with blanks around it; NULL becomes an empty text and
// so reads as false.
bool textoVerdadeiro(const QVariant &v) { return v.toString().trimmed().toUpper() == QLatin1String("TRUE"); }

} // namespace

std::vector<PlanoFormula> PlanosFormula(Connection &c, int plano)
{
    std::vector<PlanoFormula> out;
    // Plans tied to no chart (BDCODPLAPADRAO NULL) are listed for every chart.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODPFOR, BDNOMPFOR, BDTIPFOR, BDESTRUTURADMPLCPC26 "
                                            "FROM ZORV_BASE_TFORMULA WHERE BDCODPLAPADRAO = ? OR BDCODPLAPADRAO IS NULL "
                                            "ORDER BY BDCODPFOR"),
                             {plano});
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt(), textoVerdadeiro(q.value(3))});
    return out;
}

QString ItemPlanoFormula(const PlanoFormula &p)
{
    // The code is padded to seven digits: 42 gives "0000042 - " and the name. The name goes in
    // last, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("%1 - %2").arg(p.codigo, 7, 10, QLatin1Char('0')).arg(p.nome);
}

bool TemSaldoAnteriorAnual(int tipo, bool cpc26)
{
    // Types 1 and 7, and those outside the list, never have the balance; with cpc26 no type has
    // it.
    switch (tipo) {
    case 0: case 2: case 3: case 4: case 5: case 6: case 8:
        return !cpc26;
    default:
        return false;
    }
}

std::vector<Contador> ContadoresAssinantes(Connection &c, int empresa)
{
    std::vector<Contador> out;
    // An anti-join: R matches when the accountant is already on the company's reference row given
    // by the view, and IS NULL keeps the others. The conditions on R must stay in the ON clause. A
    // company without a row in the view gets every accountant with a listed qualification.
    QSqlQuery q = Sql::query(
        c,
        QStringLiteral("SELECT C.BDCODCONT, C.BDNOMECONT FROM TCONTADOR_PADRAO C "
                       "JOIN TQUALIFICACAOSOC Q ON Q.BDQUALIFICACAOSOC = C.BDQUALIFICACAOSOC "
                       "LEFT JOIN VW_TEMPRESAS_REF_MAX_MIN M ON M.BDCODEMP = ? "
                       "LEFT JOIN TEMPRESAS_REF R ON R.BDCODEMP = M.BDCODEMP AND R.BDREFEMP = M.BDREFEMP "
                       "AND R.BDCODCONT = C.BDCODCONT "
                       "WHERE Q.BDEXPQUALISOC IN (910, 920) AND R.BDCODEMP IS NULL ORDER BY C.BDCODCONT"),
        {empresa});
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

QString ItemContador(const Contador &ct) { return QStringLiteral("%1 - %2").arg(ct.codigo).arg(ct.nome); }

QString CodigosContadores(const QStringList &itensMarcados)
{
    QStringList codigos;
    for (const QString &item : itensMarcados) {
        // Cuts at the first hyphen, so one inside the name does no harm: "12 - Ana-Lia" gives
        // "12".
        const int traco = item.indexOf(QLatin1Char('-'));
        codigos << (traco < 0 ? item : item.left(traco)).trimmed();
    }
    return codigos.join(QLatin1Char(','));
}

int NivelMaximo(Connection &c, int plano)
{
    // MAX over no rows is NULL, which toInt turns into 0.
    return Sql::scalar(c, QStringLiteral("SELECT MAX(BDNIVEL) FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"), {plano}).toInt();
}

QStringList ItensNiveis(int niveis)
{
    // The first item takes the place of level 1, so level n sits at index n - 1; with 0 or 1
    // levels it is the only item.
    QStringList out{QStringLiteral("Analíticas")};
    for (int n = 2; n <= niveis; ++n)
        out << QStringLiteral("Nível %1").arg(n);
    return out;
}

std::vector<NotaExplicativa> NotasExplicativas(Connection &c)
{
    std::vector<NotaExplicativa> out;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCHAVE, BDNOME FROM ZORV_BASE_TNOTAEXPLICATIVA "
                                               "WHERE BDMODELO = 0 AND BDTEXTO IS NOT NULL ORDER BY BDCHAVE"));
    while (q.next())
        out.push_back({QStringLiteral("%1").arg(q.value(0).toInt(), 4, 10, QLatin1Char('0')), q.value(1).toString()});
    return out;
}

bool GetEncerramentoAnual(Connection &c, int empresa, int livro, int ano)
{
    if (empresa <= 0 || ano <= 0)
        return false;
    const Dialect d = c.dialect();
    // Counts distinct months with a closing. Several closings in one month give 1 and true;
    // quarterly closings give 4 and false, none gives 0 and false. The book is bound last because
    // condicaoLivro ends the text.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT COUNT(DISTINCT %1) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? "
                                            "AND BDTIPOLAN = ? AND BDDATA BETWEEN ? AND ? AND %2")
                                 .arg(d.yearMonth(QStringLiteral("BDDATA")), condicaoLivro()),
                             {empresa, kTipoEncerramento, QDate(ano, 1, 1), QDate(ano, 12, 31), livro});
    return q.next() && q.value(0).toInt() == 1;
}

int GetQtdEncerramentosPeriodo(Connection &c, int empresa, int livro, const QDate &ini, const QDate &fim)
{
    if (empresa <= 0 || !ini.isValid() || !fim.isValid())
        return 0;
    // Here distinct dates count, not months: two closings on one day are one, on two days of the
    // same month two.
    return Sql::scalar(c,
                       QStringLiteral("SELECT COUNT(DISTINCT BDDATA) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? "
                                      "AND BDTIPOLAN = ? AND BDDATA BETWEEN ? AND ? AND %1")
                           .arg(condicaoLivro()),
                       {empresa, kTipoEncerramento, ini, fim, livro})
        .toInt();
}

QString InformacaoEmpresa(Connection &c, int empresa)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDDATAINIATIVEMP, BDNOMCID, BDSIGLAUF, BDCNPJEMP FROM TEMPRESAS "
                                            "WHERE BDCODEMP = ?"),
                             {empresa});
    if (!q.next())
        return QString();
    const QDate inicio = q.value(0).toDate();
    // The four values are replaced in a single call, so a percent sequence in a city name stays as
    // it is. An invalid start date leaves its place empty.
    return QStringLiteral("Início das atividades: %1 %2/%3 - %4")
        .arg(inicio.isValid() ? inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
             q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed());
}

QString CnpjEmpresa(Connection &c, int empresa)
{
    return Sql::scalar(c, QStringLiteral("SELECT BDCNPJEMP FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa})
        .toString()
        .trimmed();
}

QStringList ItensSituacao(int anoFim)
{
    // After 2012 the digit equals the item's index; up to 2012 it is the index less one, as
    // "0-Abertura" comes first. A kept index changes meaning across that limit: index 1 is
    // "1-Cisão" or "0-Abertura".
    if (anoFim > 2012)
        return {QStringLiteral("Nenhuma"), QStringLiteral("1-Cisão"), QStringLiteral("2-Fusão"),
                QStringLiteral("3-Incorporação"), QStringLiteral("4-Extinção"), QStringLiteral("5-Transformação")};
    return {QStringLiteral("Nenhuma"), QStringLiteral("0-Abertura"), QStringLiteral("1-Cisão"), QStringLiteral("2-Fusão"),
            QStringLiteral("3-Incorporação"), QStringLiteral("4-Encerramento")};
}

// For 2016 the answer depends on the situation: 0 or below gives true, 1 gives false. From 2017 it
// is always true, before 2016 always false.
bool FinalidadeSemNire(int anoFim, int situacao) { return (anoFim == 2016 && situacao <= 0) || anoFim > 2016; }

QStringList ItensFinalidade(int anoFim, int situacao)
{
    // Index 1 exists in both lists with different meanings, so code reading an index must apply
    // this same test.
    if (FinalidadeSemNire(anoFim, situacao))
        return {QStringLiteral("Original"), QStringLiteral("Substituta")};
    return {QStringLiteral("Original"), QStringLiteral("Substituta da escrituração com NIRE"),
            QStringLiteral("Substituta da escrituração sem NIRE"),
            QStringLiteral("Substituta da escrituração com troca de NIRE")};
}

QString ItemAnexo(const QString &tipoDocumento, const QString &arquivo)
{
    const int traco = tipoDocumento.indexOf(QLatin1String("- "));
    // Keeps the type up to and including "- ": "010 - Laudo" with "a.rtf" gives "010 - a.rtf".
    const QString tipo = traco < 0 ? tipoDocumento + QLatin1Char(' ') : tipoDocumento.left(traco + 2);
    return tipo + arquivo;
}

QString ArquivoDoItem(const QString &item)
{
    // The first separator ends the type, so a later "- " stays in the file name: "010 - a - b.rtf"
    // gives "a - b.rtf".
    const int traco = item.indexOf(QLatin1String("- "));
    return traco < 0 ? item : item.mid(traco + 2);
}

bool AnexoNaLista(const QStringList &itens, const QString &arquivo)
{
    const QString alvo = arquivo.toUpper();
    for (const QString &item : itens)
        if (ArquivoDoItem(item).toUpper() == alvo)
            return true;
    return false;
}

bool VerificaArqRtf(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Judges by content, not by extension. A file shorter than five bytes yields fewer and fails
    // the comparison.
    return f.read(5) == QByteArrayLiteral("{\\rtf");
}

int NumeroContaInconsistencia(const QString &texto)
{
    // The search is case-sensitive, and "contador" anywhere in the text rules it out. "Saldo da
    // conta 1234 inválido" finds position 9, reads from 15 to 19 and returns 1234.
    const int pos = texto.indexOf(QLatin1String("conta"));
    if (pos < 0 || texto.contains(QLatin1String("contador")))
        return 0;
    // "conta" and the blank after it.
    const int inicio = pos + 6;
    // True when the text ends right at "conta", with nothing after it to read.
    if (inicio > texto.size())
        return 0;
    int fim = texto.indexOf(QLatin1Char(' '), inicio);
    if (fim < 0)
        fim = int(texto.size());
    bool ok = false;
    // Anything but a plain integer gives 0, such as "1234," with its comma or a number too large
    // for int.
    const int numero = texto.mid(inicio, fim - inicio).toInt(&ok);
    return ok ? numero : 0;
}

// Integer division groups the months in threes: May gives (5 - 1) / 3 + 1 = 2. An invalid date
// gives 0.
int Trimestre(const QDate &d) { return d.isValid() ? (d.month() - 1) / 3 + 1 : 0; }

} // namespace zorv::ecdtela
