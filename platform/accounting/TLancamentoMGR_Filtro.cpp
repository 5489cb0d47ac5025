// The statement of a filtered list of entries (TLancamentoMGR::
// getFiltroLancamentoFast). Every value of the description is bound; the
// only words pasted into the text are the fixed column and table names
// below and the columns of the incremental search, which are checked
// against the schema first.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/TFiltroLancamentoDireto.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QStringList>

namespace zorv {

// Puts a backslash before each backslash, percent sign and underscore, so that LIKE takes the
// typed text literally: 10%_a becomes 10\%\_a. The result has this meaning only beside ESCAPE '\',
// which the LIKE conditions of this unit carry; a new condition that uses the function needs the
// clause too.
QString likeEscapado(const QString &texto)
{
    QString out;
    for (const QChar ch : texto) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

// Returns true at the first character that is neither a space nor a colon. An empty text and a
// bare time mask such as "  :  " therefore count as not filled in, and the callers add no
// condition for them.
bool horaInformada(const QString &hora)
{
    for (const QChar ch : hora)
        if (!ch.isSpace() && ch != QLatin1Char(':'))
            return true;
    return false;
}

namespace {

// Entries of this type are grouped per transaction and date; every other
// grouped type per integration key, date and accounts.
constexpr int kTipoAgrupadoPorTransacao = 100;

// Exactly one of the three flags is true in every value that tabelaDe returns. The rest of the
// code relies on it: a list that is not planilha is taken to have the company columns.
struct TabelaLista {
    QString lan;       // the entries
    bool empresas;     // kinds 0 and 2: the live entries with their satellites
    bool lixeira;      // kind 3
    bool planilha;     // kind 1
};

// The two kinds that break out of the switch share the live table with any value outside the
// enumeration, so the last return is also the fallback.
TabelaLista tabelaDe(TTypeConsultas tipo)
{
    switch (tipo) {
    case tcLancamentosPlanilha:
        return {QStringLiteral("ZORV_PLANILHAS_TLAN"), false, false, true};
    case tcLixeiraLancamentos:
        return {QStringLiteral("ZORV_LX_EMPRESAS_TLAN"), false, true, false};
    case tcLancamentos:
    case tcExportacaoLancViaArquivo:
        break;
    }
    return {QStringLiteral("ZORV_EMPRESAS_TLAN"), true, false, false};
}

// The conditions of a description, in order, with their values.
class Condicoes {
public:
    // The parentheses let a caller pass a condition with OR at its top level: "A = ? OR B = ?"
    // joined to another by AND keeps its meaning. Values are bound by position, so they must come
    // in the order of their marks, and the conditions must be added in the order the text is read.
    void add(const QString &condicao, const QVariantList &valores = {})
    {
        m_partes << QStringLiteral("(") + condicao + QStringLiteral(")");
        m_valores += valores;
    }
    // "X IN (?, ?)" with the codes bound.
    void addIn(const QString &coluna, const QList<int> &codigos)
    {
        QVariantList v;
        for (int c : codigos)
            v << c;
        add(coluna + QStringLiteral(" IN (") + Sql::marcadores(int(codigos.size())) + QStringLiteral(")"), v);
    }
    QString texto() const { return m_partes.join(QStringLiteral(" AND ")); }
    const QVariantList &valores() const { return m_valores; }
    bool vazio() const { return m_partes.isEmpty(); }

private:
    QStringList m_partes;
    QVariantList m_valores;
};

class Montador {
public:
    // The filter and the connection are kept by reference and must outlive the object. The table
    // is chosen here once, so a later change of FTipoConsulta in the filter would not be seen.
    Montador(const TFiltroLancamentoMGR &f, Connection &c) : m_f(f), m_c(c), m_t(tabelaDe(f.FTipoConsulta)) {}

    // Returns false when no template or no company is chosen. The caller then gives back an empty
    // command, where a statement without this condition would list the entries of every company.
    bool escopo(Condicoes &w) const
    {
        if (m_t.planilha) {
            if (m_f.FPlanilha <= 0)
                return false;
            w.add(QStringLiteral("LAN.BDCODPLANILHA = ?"), {m_f.FPlanilha});
            return true;
        }
        if (m_f.GetEmpresas().isEmpty())
            return false;
        if (m_f.GetEmpresas().size() == 1)
            w.add(semIndice(QStringLiteral("LAN.BDCODEMP")) + QStringLiteral(" = ?"), {m_f.GetEmpresas().first()});
        else
            w.addIn(semIndice(QStringLiteral("LAN.BDCODEMP")), m_f.GetEmpresas());
        return true;
    }

    // Whether the complement search goes through the text index: on the live
    // entries, for a text of three characters or more (the index keeps
    // sequences of three; a shorter text is looked for row by row).
    bool textoIndexado() const
    {
        // The length is counted in code points, since toUcs4 joins surrogate pairs: a character
        // that takes two QChars counts as one. The text is trimmed as in criterios, so both judge
        // the same search text.
        return m_t.empresas && m_f.FComplemento.trimmed().toUcs4().size() >= 3;
    }
    // Set when the text index finds the entries: SQLite, which keeps no
    // statistics of the table, would otherwise walk the period's date index
    // and test the text index per row; the unary plus leaves the company
    // and date columns out of its index choice (the comparison is the same).
    bool m_porTexto = false;
    // The answer depends on m_porTexto, so that flag has to be set before escopo and criterios
    // build their text. PostgreSQL gets the plain column name in either case.
    QString semIndice(const QString &coluna) const
    {
        return m_porTexto && m_c.kind() == DatabaseKind::SQLite ? QStringLiteral("+") + coluna : coluna;
    }

    void criterios(Condicoes &w) const;
    QString expressaoOrdem() const;
    QString ordemNormal() const;
    QString ladoCentroCusto() const;

    const TFiltroLancamentoMGR &m_f;
    Connection &m_c;
    TabelaLista m_t;

private:
    void contas(Condicoes &w) const;
    void participantes(Condicoes &w) const;
    void formulas(Condicoes &w) const;
    void pesquisa(Condicoes &w) const;
    void like(Condicoes &w, const QString &coluna, const QString &padrao, bool inicio) const;
    // The entries whose complement may contain the text, from the text
    // indexes (a few more than contain it where the index folds more
    // letters than the search does): the exact test follows it.
    QString candidatosPorTexto(const QString &texto) const;
    QVariantList candidatosPorTextoValores(const QString &texto, const QString &padrao) const;
    // The condition must name its columns through the alias S. It also needs a list whose rows
    // carry BDCODEMP and BDCHAVE as the satellites do, which is why the callers check m_t.empresas
    // first. Both texts go into one arg call, so a percent sign inside the second is not taken for
    // a place marker.
    QString existeSatelite(const QString &tabela, const QString &condicao) const
    {
        return QStringLiteral("EXISTS (SELECT 1 FROM %1 S WHERE S.BDCODEMP = LAN.BDCODEMP AND S.BDCHAVE = LAN.BDCHAVE%2)")
            .arg(tabela, condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao);
    }
};

// The cost-centre rows of the entry (per list kind).
QString Montador::ladoCentroCusto() const
{
    // The text starts at FROM and ends inside an open WHERE, so that each caller can put its own
    // SELECT list before it and add " AND ..." or the closing parenthesis after it. Rows in the
    // trash are tied to their entry by the deletion key alone.
    if (m_t.lixeira)
        return QStringLiteral("FROM ZORV_LX_EMPRESAS_TLCC S WHERE S.BDCHAVEEXCLUSAO = LAN.BDCHAVEEXCLUSAO");
    if (m_t.planilha)
        return QStringLiteral("FROM ZORV_PLANILHAS_TLCC S WHERE S.BDCODPLANILHA = LAN.BDCODPLANILHA AND S.BDCHAVE = LAN.BDCHAVE");
    return QStringLiteral("FROM ZORV_EMPRESAS_TLCC S WHERE S.BDCODEMP = LAN.BDCODEMP AND S.BDCHAVE = LAN.BDCHAVE");
}

// With inicio the column must begin with the text; without it the text may stand anywhere. For 5%
// the bound pattern is 5\%% in the first case and %5\%% in the second, where only the outer
// percent signs are wildcards.
void Montador::like(Condicoes &w, const QString &coluna, const QString &padrao, bool inicio) const
{
    const QString p = (inicio ? QString() : QStringLiteral("%")) + likeEscapado(padrao) + QStringLiteral("%");
    // PostgreSQL folds every letter; SQLite's LIKE ignores the case of the
    // ASCII letters only.
    const QString op = m_c.kind() == DatabaseKind::PostgreSQL ? QStringLiteral(" ILIKE ") : QStringLiteral(" LIKE ");
    w.add(coluna + op + QStringLiteral("? ESCAPE '\\'"), {p});
}

// Both forms hold two marks, one for the main source and one for the long complements, and
// candidatosPorTextoValores supplies two values in that order. In the SQLite form the shift and
// the mask undo the combined key: 12884901905 gives company 3 and key 17, since 3 * 4294967296 +
// 17 is that number.
QString Montador::candidatosPorTexto(const QString &) const
{
    // The long complements (rare) are read from their own table.
    if (m_c.kind() == DatabaseKind::PostgreSQL)
        return QStringLiteral("(LAN.BDCODEMP, LAN.BDCHAVE) IN (SELECT T.BDCODEMP, T.BDCHAVE FROM ZORV_EMPRESAS_TLAN T "
                              "WHERE T.BDCOMPL ILIKE ? ESCAPE '\\' UNION ALL SELECT S.BDCODEMP, S.BDCHAVE FROM "
                              "ZORV_EMPRESAS_TLAN_COMPL S WHERE S.BDCOMPL ILIKE ? ESCAPE '\\')");
    // ZORV_TLAN_TEXTO keys an entry's complement by company * 2^32 + key.
    // The union goes inside a subquery of its own: SQLite looks a row-value
    // IN up in the key index only when its list is a plain SELECT.
    return QStringLiteral("(LAN.BDCODEMP, LAN.BDCHAVE) IN (SELECT * FROM (SELECT rowid >> 32, rowid & 4294967295 FROM "
                          "ZORV_TLAN_TEXTO WHERE ZORV_TLAN_TEXTO MATCH ? UNION ALL SELECT S.BDCODEMP, S.BDCHAVE FROM "
                          "ZORV_EMPRESAS_TLAN_COMPL S WHERE S.BDCOMPL LIKE ? ESCAPE '\\'))");
}

// The values go with the marks of candidatosPorTexto. PostgreSQL takes the LIKE pattern twice;
// SQLite takes a quoted phrase for MATCH and the pattern for the table of long complements.
QVariantList Montador::candidatosPorTextoValores(const QString &texto, const QString &padrao) const
{
    if (m_c.kind() == DatabaseKind::PostgreSQL)
        return {padrao, padrao};
    // One phrase of the text as it is: its sequences of three characters, in
    // order. Inside the quotes only the quote itself is special.
    QString frase = texto;
    // The phrase is made from the raw text, not from the escaped pattern, because backslashes mean
    // nothing to MATCH. A quote is doubled so that it does not end the phrase: nota "a" becomes
    // "nota ""a""".
    frase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return {QStringLiteral("\"") + frase + QStringLiteral("\""), padrao};
}

// Adds a condition for each criterion that is filled in; a zero, an empty text or an invalid date
// means that it was not asked for. The company or template is not among them: the callers take
// that from escopo or escopoFiltroDireto. The order of the calls fixes the order of the bound
// values.
void Montador::criterios(Condicoes &w) const
{
    const TFiltroLancamentoMGR &f = m_f;
    const bool empresa = !m_t.planilha;   // columns the templates do not keep

    // Period: the reference month narrows the dates.
    QDate ini = f.FDataLanInicial, fim = f.FDataLanFinal;
    if (f.FReferencia > 0) {
        // The reference is read as year times 100 plus month: 202402 gives 1 February 2024, and
        // the last day comes out as 29 February. A month such as 13 makes an invalid date and the
        // reference is ignored.
        const QDate mes(f.FReferencia / 100, f.FReferencia % 100, 1);
        if (mes.isValid()) {
            // The month and the period are intersected. With 10 February to 31 March and reference
            // 202402 the list covers 10 to 29 February. If the two do not meet, the start ends up
            // after the end and no entry is found.
            if (!ini.isValid() || ini < mes)
                ini = mes;
            const QDate ultimo = mes.addMonths(1).addDays(-1);
            if (!fim.isValid() || fim > ultimo)
                fim = ultimo;
        }
    }
    if (ini.isValid())
        w.add(semIndice(QStringLiteral("LAN.BDDATA")) + QStringLiteral(" >= ?"), {Dialect::dateValue(ini)});
    if (fim.isValid())
        w.add(semIndice(QStringLiteral("LAN.BDDATA")) + QStringLiteral(" <= ?"), {Dialect::dateValue(fim)});

    // These columns belong to the deletion, so the four criteria are applied to the trash alone
    // and are passed over in the other lists, even when filled in.
    if (m_t.lixeira) {
        if (f.FDataExclusaoInicial.isValid())
            w.add(QStringLiteral("LAN.BDDATAEXCLUSAO >= ?"), {Dialect::dateValue(f.FDataExclusaoInicial)});
        if (f.FDataExclusaoFinal.isValid())
            w.add(QStringLiteral("LAN.BDDATAEXCLUSAO <= ?"), {Dialect::dateValue(f.FDataExclusaoFinal)});
        if (f.FUsuarioExclusao > 0)
            w.add(QStringLiteral("LAN.BDCODUSUEXCLUSAO = ?"), {f.FUsuarioExclusao});
        if (horaInformada(f.FHoraExclusao))
            w.add(QStringLiteral("LAN.BDHORAEXCLUSAO = ?"), {f.FHoraExclusao.trimmed()});
    }

    if (empresa) {
        if (f.FTransacaoInicial > 0)
            w.add(QStringLiteral("LAN.BDTRANSACAO >= ?"), {f.FTransacaoInicial});
        if (f.FTransacaoFinal > 0)
            w.add(QStringLiteral("LAN.BDTRANSACAO <= ?"), {f.FTransacaoFinal});
    }
    // The key is compared without its company. With several companies in scope the same number can
    // find an entry in each of them.
    if (f.FChaveInicial > 0)
        w.add(QStringLiteral("LAN.BDCHAVE >= ?"), {f.FChaveInicial});
    if (f.FChaveFinal > 0)
        w.add(QStringLiteral("LAN.BDCHAVE <= ?"), {f.FChaveFinal});
    if (!f.FChaveLancConciliado.trimmed().isEmpty())
        w.addIn(QStringLiteral("LAN.BDCHAVE"), TFiltroLancamentoMGR::listaCodigos(f.FChaveLancConciliado, QStringLiteral("chaves")));
    // The entries another screen chose and wrote into its work table (a
    // temporary table of this connection, TListaLanc).
    if (f.FListaLanc && m_t.empresas)
        w.add(QStringLiteral("EXISTS (SELECT 1 FROM LISTA_LANC LL WHERE LL.BDCODEMP = LAN.BDCODEMP AND LL.BDCHAVE = LAN.BDCHAVE)"));

    // The batch is compared as text, with both sides in upper case: a range from 1 to 9 also takes
    // in batch 10. An entry whose batch is NULL fails the comparison and drops out once either end
    // is given.
    if (!f.FLoteInicial.trimmed().isEmpty())
        w.add(QStringLiteral("UPPER(LAN.BDLOTE) >= ?"), {f.FLoteInicial.trimmed().toUpper()});
    if (!f.FLoteFinal.trimmed().isEmpty())
        w.add(QStringLiteral("UPPER(LAN.BDLOTE) <= ?"), {f.FLoteFinal.trimmed().toUpper()});

    // Each box ticked adds its own code, and no box ticked adds no condition at all. Ticking only
    // FFiscal gives IN (1), which leaves out the entries stored with code 0; with FAmbas as well
    // it gives IN (0, 1).
    QList<int> livros;
    if (f.FAmbas)
        livros << 0;
    if (f.FFiscal)
        livros << 1;
    if (f.FSocietaria)
        livros << 2;
    if (!livros.isEmpty())
        w.addIn(QStringLiteral("LAN.BDCONTABILIZACAO"), livros);

    if (empresa) {
        switch (f.FLancamentoConciliados) {
        case TFiltroLancamentoMGR::ConciliacaoConciliados:
            w.add(QStringLiteral("UPPER(LAN.BDCONCD) = 'TRUE' OR UPPER(LAN.BDCONCC) = 'TRUE'"));
            break;
        case TFiltroLancamentoMGR::ConciliacaoNaoConciliados:
            // One side not reconciled is enough here, and one side reconciled is enough in the
            // case above, so an entry with just one side done appears in both lists. COALESCE is
            // needed because NULL <> 'TRUE' is unknown in SQL and would drop the entries never
            // marked.
            w.add(QStringLiteral("COALESCE(UPPER(LAN.BDCONCD), 'FALSE') <> 'TRUE' OR COALESCE(UPPER(LAN.BDCONCC), 'FALSE') <> 'TRUE'"));
            break;
        case TFiltroLancamentoMGR::ConciliacaoPendente:
            w.add(QStringLiteral("COALESCE(LAN.BDCONCILIACAOPENDENTE, 0) <> 0"));
            break;
        default:
            break;
        }
        switch (f.FStatusTransacao) {
        case TFiltroLancamentoMGR::TransacaoAberta:
            // An entry without a transaction number is not an open transaction, hence the test for
            // a number above zero. A NULL closing mark counts as not closed.
            w.add(QStringLiteral("COALESCE(LAN.BDTRANSACAO, 0) > 0 AND COALESCE(UPPER(LAN.BDTRANFECHADA), 'FALSE') <> 'TRUE'"));
            break;
        case TFiltroLancamentoMGR::TransacaoFechada:
            w.add(QStringLiteral("UPPER(LAN.BDTRANFECHADA) = 'TRUE'"));
            break;
        default:
            break;
        }
    }

    const QString cc = ladoCentroCusto();
    if (!f.FCentroCusto.trimmed().isEmpty()) {
        const QList<int> centros = TFiltroLancamentoMGR::listaCodigos(f.FCentroCusto, QStringLiteral("centros de custo"));
        QVariantList v;
        for (int c : centros)
            v << c;
        // The cost centres are tested inside EXISTS, not through a join, so an entry split over
        // several of the chosen centres is still listed once.
        w.add(QStringLiteral("EXISTS (SELECT 1 ") + cc + QStringLiteral(" AND S.BDCODTPCC IN (") + Sql::marcadores(int(centros.size())) +
                  QStringLiteral("))"),
              v);
    }
    // Whether an entry is split is read from the presence of cost-centre rows. This joins the
    // centre list by AND, so asking for certain centres together with RateioNaoRateados finds
    // nothing.
    if (f.FLancamentoRateados == TFiltroLancamentoMGR::RateioRateados)
        w.add(QStringLiteral("EXISTS (SELECT 1 ") + cc + QStringLiteral(")"));
    else if (f.FLancamentoRateados == TFiltroLancamentoMGR::RateioNaoRateados)
        w.add(QStringLiteral("NOT EXISTS (SELECT 1 ") + cc + QStringLiteral(")"));

    contas(w);
    participantes(w);

    // The inverted form turns NULL into 0 so that entries without a code stay in the list; a plain
    // NULL <> 5 is unknown and would lose them. The straight form needs no such care, as NULL
    // equals no code.
    if (f.FCodTPHI > 0) {
        if (f.FInverteFiltroHistoricos)
            w.add(QStringLiteral("COALESCE(LAN.BDCODTPHI, 0) <> ?"), {f.FCodTPHI});
        else
            w.add(QStringLiteral("LAN.BDCODTPHI = ?"), {f.FCodTPHI});
    }

    // Zero means that no amount was asked for, so entries of value zero cannot be searched through
    // FValorIgual. The other two limits are strict: the amount typed is itself left out.
    if (!f.FValorIgual.isZero())
        w.add(QStringLiteral("LAN.BDVALOR = ?"), {f.FValorIgual.raw()});
    if (!f.FValorMaior.isZero())
        w.add(QStringLiteral("LAN.BDVALOR > ?"), {f.FValorMaior.raw()});
    if (!f.FValorMenor.isZero())
        w.add(QStringLiteral("LAN.BDVALOR < ?"), {f.FValorMenor.raw()});

    const QString complemento = f.FComplemento.trimmed();
    if (!complemento.isEmpty()) {
        const QString op = m_c.kind() == DatabaseKind::PostgreSQL ? QStringLiteral(" ILIKE ") : QStringLiteral(" LIKE ");
        const QString padrao = QStringLiteral("%") + likeEscapado(complemento) + QStringLiteral("%");
        if (m_t.empresas) {
            // The index only narrows the candidates, and the exact test below decides, so both are
            // added. This step looks at textoIndexado and not at m_porTexto: the condition text
            // built for an export gets the candidates too.
            if (textoIndexado())
                w.add(candidatosPorTexto(complemento), candidatosPorTextoValores(complemento, padrao));
            // A complement too long for the entry lives in its own table and
            // leaves the entry's column empty.
            w.add(QStringLiteral("LAN.BDCOMPL") + op + QStringLiteral("? ESCAPE '\\' OR (COALESCE(LAN.BDCOMPL, '') = '' AND ") +
                      existeSatelite(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL"), QStringLiteral("S.BDCOMPL") + op +
                                                                                        QStringLiteral("? ESCAPE '\\'")) +
                      QStringLiteral(")"),
                  {padrao, padrao});
        } else {
            // Templates and trash have no table of long complements in this search, so the one
            // column is tested and a single value is bound.
            w.add(QStringLiteral("LAN.BDCOMPL") + op + QStringLiteral("? ESCAPE '\\'"), {padrao});
        }
    }

    if (empresa) {
        if (f.FTipoLanc > 0)
            w.add(QStringLiteral("LAN.BDTIPOLAN = ?"), {f.FTipoLanc});
        if (f.FCodUsu > 0)
            w.add(QStringLiteral("LAN.BDCODUSU = ?"), {f.FCodUsu});
    }

    // The same document in both fields becomes an equality. Otherwise each end works alone: a
    // first document without a last one lists everything from it upwards. The comparison is on the
    // text as typed, without the folding to upper case that the batch gets.
    const QString doc = f.FDCTO.trimmed(), docAte = f.FDCTOAte.trimmed();
    if (!doc.isEmpty() && doc == docAte) {
        w.add(QStringLiteral("LAN.BDDCTO = ?"), {doc});
    } else {
        if (!doc.isEmpty())
            w.add(QStringLiteral("LAN.BDDCTO >= ?"), {doc});
        if (!docAte.isEmpty())
            w.add(QStringLiteral("LAN.BDDCTO <= ?"), {docAte});
    }

    if (empresa) {
        // Values outside the three cases add no condition. An entry whose column is NULL counts as
        // not exported, the same as 0.
        switch (f.FTipoFCont) {
        case TFiltroLancamentoMGR::FContNaoExporta:
            w.add(QStringLiteral("COALESCE(LAN.BDTIPOFCONT, 0) = 0"));
            break;
        case TFiltroLancamentoMGR::FContExpurgo:
            w.add(QStringLiteral("LAN.BDTIPOFCONT = 1"));
            break;
        case TFiltroLancamentoMGR::FContFiscal:
            w.add(QStringLiteral("LAN.BDTIPOFCONT = 2"));
            break;
        default:
            break;
        }
        if (f.FDataDigInicial.isValid())
            w.add(QStringLiteral("LAN.BDDATALAN >= ?"), {Dialect::dateValue(f.FDataDigInicial)});
        if (f.FDataDigFinal.isValid())
            w.add(QStringLiteral("LAN.BDDATALAN <= ?"), {Dialect::dateValue(f.FDataDigFinal)});
        // The time is tested on its own and not joined to the date. From the 5th at 14:00 to the
        // 6th at 10:00 therefore asks for a time both after 14:00 and before 10:00 and finds
        // nothing; the range is a window within each day.
        if (horaInformada(f.FHoraInicial))
            w.add(QStringLiteral("LAN.BDHORALAN >= ?"), {f.FHoraInicial.trimmed()});
        if (horaInformada(f.FHoraFinal))
            w.add(QStringLiteral("LAN.BDHORALAN <= ?"), {f.FHoraFinal.trimmed()});
        if (f.FApenasExtemporaneo) {
            w.add(QStringLiteral("UPPER(LAN.BDLANCAEXTEMPORANEO) = 'TRUE'"));
            if (f.FDataExtemporaneo.isValid())
                w.add(QStringLiteral("LAN.BDDATAEXTEMPORANEO = ?"), {Dialect::dateValue(f.FDataExtemporaneo)});
        }
        formulas(w);

        // The satellites below are not kept in the trash: asking for them
        // there finds nothing.
        const bool satelites = m_t.empresas;
        if (f.FApenasMEP)
            w.add(satelites ? existeSatelite(QStringLiteral("ZORV_EMPRESAS_TLY620"), QString()) : QStringLiteral("1 = 0"));
        if (f.FApenasLixeira)
            w.add(satelites ? QStringLiteral("UPPER(LAN.BDRECLIXEIRA) = 'TRUE'") : QStringLiteral("1 = 0"));
        // Side 0 is debit and side 1 is credit, the same numbers that BDDEBCRE holds in
        // joinsConsulta. Each side makes its own EXISTS, so with both filled in the entry must
        // satisfy both. Within a side, the development and the unit must stand in the same row.
        for (int lado : {0, 1}) {
            const int emp = lado == 0 ? f.FEmpreendimentoDeb : f.FEmpreendimentoCre;
            const int uni = lado == 0 ? f.FUnidImobDeb : f.FUnidImobCre;
            if (emp <= 0 && uni <= 0)
                continue;
            if (!satelites) {
                w.add(QStringLiteral("1 = 0"));
                continue;
            }
            // The values follow the marks as the text grows: the side, then the development, then
            // the unit. A new part has to extend the text and the list together.
            QString cond = QStringLiteral("S.BDDEBCRE = ?");
            QVariantList v{lado};
            if (emp > 0) {
                cond += QStringLiteral(" AND S.BDCODEMPREENDIMENTO = ?");
                v << emp;
            }
            if (uni > 0) {
                cond += QStringLiteral(" AND S.BDCODIGOUNIIMOB = ?");
                v << uni;
            }
            w.add(existeSatelite(QStringLiteral("ZORV_EMPRESAS_TLINCORP"), cond), v);
        }
        if (!f.FImoveisRurais.trimmed().isEmpty()) {
            const QList<int> imoveis = TFiltroLancamentoMGR::listaCodigos(f.FImoveisRurais, QStringLiteral("imóveis rurais"));
            QVariantList v;
            for (int i : imoveis)
                v << i;
            // The condition that finds nothing has no marks, so it must go with an empty list.
            // Values left over here would shift every value bound after them.
            w.add(satelites ? existeSatelite(QStringLiteral("ZORV_EMPRESAS_TLPR"),
                                             QStringLiteral("S.BDCODIMOVRUR IN (") + Sql::marcadores(int(imoveis.size())) + QStringLiteral(")"))
                            : QStringLiteral("1 = 0"),
                  satelites ? v : QVariantList{});
        }
    }

    pesquisa(w);
}

// Accounts. Without inversion: debit and credit given with the same account
// find the entries that move it on either side; different accounts, the
// entries with both (or, with FChavesDiferentes, either one). With the
// inversion the list is exactly the entries the same criterion without it
// leaves out.
void Montador::contas(Condicoes &w) const
{
    const TFiltroLancamentoMGR &f = m_f;
    const int d = f.FDebito, c = f.FCredito;
    if (d > 0 || c > 0) {
        QString cond;
        QVariantList v;
        // When inverted, a missing account has to count as 0. Otherwise NOT (NULL = 10) would be
        // unknown and the entry would be missing from both the list and its inverse. Zero cannot
        // match by accident, since only accounts above zero are searched.
        const QString deb = f.FInverteFiltroContas ? QStringLiteral("COALESCE(LAN.BDDEBITO, 0) = ?") : QStringLiteral("LAN.BDDEBITO = ?");
        const QString cre = f.FInverteFiltroContas ? QStringLiteral("COALESCE(LAN.BDCREDITO, 0) = ?") : QStringLiteral("LAN.BDCREDITO = ?");
        if (d > 0 && c > 0) {
            // With 10 and 10 the sides are joined by OR; with 10 and 20 by AND, unless
            // FChavesDiferentes asks for either one. The parentheses put around the pair are
            // needed by the inversion, whose NOT must cover both comparisons.
            const bool ou = d == c || f.FChavesDiferentes;
            cond = QStringLiteral("(") + deb + (ou ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + cre + QStringLiteral(")");
            v << d << c;
        } else if (d > 0) {
            cond = deb;
            v << d;
        } else {
            cond = cre;
            v << c;
        }
        w.add(f.FInverteFiltroContas ? QStringLiteral("NOT ") + cond : cond, v);
    }

    int ini = f.FContaContabilInicial, fim = f.FContaContabilFinal;
    if (ini > 0 || fim > 0) {
        // A single end given stands for both: 100 without an end searches account 100 alone,
        // unlike the open ranges of dates or keys. getLancamentoSaldoCredor sets both ends itself.
        // FInverteFiltroContas does not touch this range.
        if (ini <= 0)
            ini = fim;
        if (fim <= 0)
            fim = ini;
        w.add(QStringLiteral("LAN.BDDEBITO BETWEEN ? AND ? OR LAN.BDCREDITO BETWEEN ? AND ?"), {ini, fim, ini, fim});
    }
}

// Participants, one condition per side; both sides given: either side.
void Montador::participantes(Condicoes &w) const
{
    const TFiltroLancamentoMGR &f = m_f;
    // Returns the condition of one side and appends its values to the list passed in; an empty
    // text means that neither end was given. The two sides fill separate lists, so that vd + vc
    // below follows the text, debit first.
    auto lado = [](const QString &col, int ini, int fim, QVariantList &v) -> QString {
        if (ini > 0 && fim > 0) {
            if (ini == fim) {
                v << ini;
                return col + QStringLiteral(" = ?");
            }
            v << ini << fim;
            return QStringLiteral("(") + col + QStringLiteral(" >= ? AND ") + col + QStringLiteral(" <= ?)");
        }
        if (ini > 0) {
            v << ini;
            return col + QStringLiteral(" >= ?");
        }
        if (fim > 0) {
            v << fim;
            return col + QStringLiteral(" <= ?");
        }
        return QString();
    };
    QVariantList vd, vc;
    const QString d = lado(QStringLiteral("LAN.BDCODTERCEIROD"), f.FPartIniDeb, f.FPartFinDeb, vd);
    const QString c = lado(QStringLiteral("LAN.BDCODTERCEIROC"), f.FPartIniCre, f.FPartFinCre, vc);
    if (!d.isEmpty() && !c.isEmpty())
        w.add(d + QStringLiteral(" OR ") + c, vd + vc);
    else if (!d.isEmpty())
        w.add(d, vd);
    else if (!c.isEmpty())
        w.add(c, vc);
}

// The statements an entry goes into: the boxes checked all hold; "without
// formula" adds the entries that are in none.
void Montador::formulas(Condicoes &w) const
{
    const TFiltroLancamentoMGR &f = m_f;
    // The column names and the boxes below are paired by position, and the loop counts seven of
    // them. A new statement needs its name, its box and the loop limit changed together.
    static const char *const colunas[] = {"BDDLPA", "BDDMPL", "BDDOAR", "BDDFC", "BDDVA", "BDBE", "BDLALUR"};
    const bool marcados[] = {f.FDLPA, f.FDMPL, f.FDOAR, f.FDFC, f.FDVA, f.FBE, f.FLalur};
    QStringList todos, nenhum;
    for (int i = 0; i < 7; ++i) {
        const QString col = QStringLiteral("LAN.") + QLatin1String(colunas[i]);
        if (marcados[i])
            todos << QStringLiteral("UPPER(") + col + QStringLiteral(") = 'TRUE'");
        // All seven columns go into this list, ticked or not, because being in no statement
        // depends on every one of them. NULL counts as FALSE.
        nenhum << QStringLiteral("COALESCE(UPPER(") + col + QStringLiteral("), 'FALSE') = 'FALSE'");
    }
    QString cond = todos.isEmpty() ? QString() : QStringLiteral("(") + todos.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    if (f.FLancSemFormula) {
        const QString semFormula = QStringLiteral("(") + nenhum.join(QStringLiteral(" AND ")) + QStringLiteral(")");
        // With BDDLPA and BDDFC ticked as well, the result is the entries marked in both, or those
        // marked in none of the seven.
        cond = cond.isEmpty() ? semFormula : cond + QStringLiteral(" OR ") + semFormula;
    }
    if (!cond.isEmpty())
        w.add(cond);
}

// The grid's incremental search: the column must be one of the list's
// table (or a name the list shows for a joined value); anything else is
// ignored rather than pasted.
void Montador::pesquisa(Condicoes &w) const
{
    const TFiltroLancamentoMGR &f = m_f;
    if (!f.FFilterEnabled || f.FFilterContent.trimmed().isEmpty() || f.FFilterField.trimmed().isEmpty())
        return;
    const QString campo = f.FFilterField.trimmed().toUpper();
    QString coluna;
    // These names exist only as joined columns of the list. The conditions also go into queries
    // without joins, the plain one and the inner query of the groups, so the value is fetched by a
    // subquery that needs nothing but LAN. Templates have no such columns.
    if (m_t.empresas || m_t.lixeira) {
        if (campo == QLatin1String("BDTIPLAN"))
            coluna = QStringLiteral("(SELECT T.BDDESCRICAO FROM TIPOS_LANCAMENTOS_PADRAO T WHERE T.BDCODTIPO = LAN.BDTIPOLAN)");
        else if (campo == QLatin1String("USULAN"))
            coluna = QStringLiteral("(SELECT U.BDNOMUSU FROM TUSUARIO U WHERE U.BDCODUSU = LAN.BDCODUSU)");
        else if (campo == QLatin1String("USUALT"))
            coluna = QStringLiteral("(SELECT U.BDNOMUSU FROM TUSUARIO U WHERE U.BDCODUSU = LAN.BDCODUSUALTERACAO)");
    }
    if (coluna.isEmpty()) {
        // The column name is pasted into the statement, as a name cannot be bound. It must look
        // like an identifier and also exist in the table of the current list, so a column of the
        // trash is ignored when the live entries are searched.
        if (!Dialect::isIdentifier(campo) || !columns(m_c, m_t.lan).contains(campo))
            return;
        coluna = QStringLiteral("LAN.") + campo;
    }
    const QString texto = f.FFilterContent.trimmed();
    // A date typed as the grid shows it compares as a date.
    const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    // Any column whose name begins with BDDATA takes this path when the text is a full date such
    // as 05/03/2024. An incomplete date, or a date typed over another column, goes on to the text
    // search below.
    if (data.isValid() && (campo == QLatin1String("BDDATA") || campo.startsWith(QLatin1String("BDDATA")))) {
        w.add(coluna + QStringLiteral(" = ?"), {Dialect::dateValue(data)});
        return;
    }
    // The cast lets numbers be searched like text. Typing 12 over an account finds 12, 112 and
    // 1200; with FFilterStart only those that begin with 12.
    like(w, QStringLiteral("CAST(") + coluna + QStringLiteral(" AS VARCHAR(250))"), texto, f.FFilterStart);
}

// The value the chosen order sorts on, for one entry (LAN).
QString Montador::expressaoOrdem() const
{
    // Without FOrdenarPor the value -1 is meant to match no case and the list falls back to the
    // date. The expression refers to LAN alone, since it is used both in ORDER BY and as a column
    // of the grouped query.
    switch (m_f.FOrdenarPor ? m_f.getOrdem() : -1) {
    case TFiltroLancamentoMGR::OrdemChave:
        return QStringLiteral("LAN.BDCHAVE");
    case TFiltroLancamentoMGR::OrdemHistorico:
        return QStringLiteral("COALESCE(LAN.BDCODTPHI, 0)");
    case TFiltroLancamentoMGR::OrdemLote:
        // Nulls sort differently on the two databases: none reach the order.
        return QStringLiteral("COALESCE(LAN.BDLOTE, '')");
    case TFiltroLancamentoMGR::OrdemValor:
        return QStringLiteral("LAN.BDVALOR");
    case TFiltroLancamentoMGR::OrdemCentroCusto:
        // An entry split over several centres sorts by the lowest code, and one without any sorts
        // as 0.
        return QStringLiteral("COALESCE((SELECT MIN(S.BDCODTPCC) ") + ladoCentroCusto() + QStringLiteral("), 0)");
    default:
        return QStringLiteral("LAN.BDDATA");
    }
}

// The order of a list without groups.
QString Montador::ordemNormal() const
{
    // The key breaks ties, newest first. The company follows because two companies may hold the
    // same key, and without it their order would be undefined; the templates have no company
    // column.
    const QString chave = m_t.planilha ? QStringLiteral("LAN.BDCHAVE DESC") : QStringLiteral("LAN.BDCHAVE DESC, LAN.BDCODEMP");
    const QString e = expressaoOrdem();
    if (e == QLatin1String("LAN.BDCHAVE"))
        return QStringLiteral(" ORDER BY ") + chave;
    return QStringLiteral(" ORDER BY ") + e + QStringLiteral(" DESC, ") + chave;
}

// Both expressions sit in one record so that the entry rows and the group rows are built from the
// same list. UNION ALL matches columns by position, so the two must agree in number and order.
struct Coluna {
    QString nome;
    QString entrada;   // on an entry row (alias LAN and the joins)
    QString grupo;     // on a group row (alias G, grouped); empty: NULL
};

// The columns of the entry query, per list kind.
std::vector<Coluna> colunasConsulta(const TabelaLista &t, bool incorporadora)
{
    std::vector<Coluna> c;
    auto add = [&c](const char *nome, const QString &entrada, const QString &grupo = QString()) {
        c.push_back({QString::fromLatin1(nome), entrada, grupo});
    };
    auto lan = [&add](const char *nome, const char *grupo = nullptr) {
        add(nome, QStringLiteral("LAN.") + QLatin1String(nome), grupo ? QString::fromLatin1(grupo) : QString());
    };
    // The templates get no group expressions, which is enough because getFiltroLancamentoFast
    // groups the live entries alone.
    if (t.planilha) {
        for (const char *n : {"BDCODPLANILHA", "BDCHAVE", "BDCODPLAPADRAO", "BDCODHIST", "BDLOTE", "BDDATA", "BDDEBITO",
                              "BDCODTERCEIROD", "BDCREDITO", "BDCODTERCEIROC", "BDVALOR", "BDCODTPHI", "BDCOMPL", "BDDCTO",
                              "BDCONTABILIZACAO"})
            lan(n);
        return c;
    }
    lan("BDCODEMP", "G.BDCODEMP");
    // The key has no group expression, so it is NULL on a group row. The final order counts on
    // this with COALESCE(LAN.BDCHAVE, 0).
    lan("BDCHAVE");
    lan("BDCODPLAPADRAO", "MAX(G.BDCODPLAPADRAO)");
    lan("BDCODHIST", "MAX(G.BDCODHIST)");
    lan("BDLOTE");
    lan("BDDATA", "G.BDDATA");
    lan("BDDEBITO", "G.GDEB");
    lan("BDCREDITO", "G.GCRE");
    lan("BDVALOR", "SUM(G.BDVALOR)");
    lan("BDCODTPHI", "MAX(G.BDCODTPHI)");
    // Each MAX is taken separately, so the history and the complement shown on a group row may
    // come from different entries. They give the row a value and do not describe one entry.
    lan("BDCOMPL", "MAX(G.BDCOMPL)");
    lan("BDDCTO");
    lan("BDTIPOLAN", "G.BDTIPOLAN");
    lan("BDTIPOLANORIG");
    add("BDTIPLAN", QStringLiteral("TIP.BDDESCRICAO"),
        QStringLiteral("(SELECT T.BDDESCRICAO FROM TIPOS_LANCAMENTOS_PADRAO T WHERE T.BDCODTIPO = G.BDTIPOLAN)"));
    add("BDDESCLANORIG", QStringLiteral("TIPORIG.BDDESCRICAO"));
    for (const char *n : {"BDCONCD", "BDCONCC", "BDCONCILIACAOPENDENTE", "BDCODTERCEIROD", "BDCODTERCEIROC"})
        lan(n);
    // The first subquery takes the entry as the one sent and gives the receiving company; if there
    // is none, the second takes it as the one received and gives the company of origin. Outside
    // the live entries the column is NULL.
    add("BDTRANSFERIDO",
        t.empresas ? QStringLiteral("COALESCE((SELECT TR.BDCODEMPREC FROM ZORV_EMPRESAS_TRANSLAN TR WHERE TR.BDCODEMP = LAN.BDCODEMP AND "
                                    "TR.BDCHAVE = LAN.BDCHAVE), (SELECT TR.BDCODEMP FROM ZORV_EMPRESAS_TRANSLAN TR WHERE "
                                    "TR.BDCODEMPREC = LAN.BDCODEMP AND TR.BDCHAVEREC = LAN.BDCHAVE))")
                   : QStringLiteral("NULL"));
    for (const char *n : {"BDTIPOFCONT", "BDFILIAL", "BDTIPOLANCFILIAL", "BDCONTABILIZACAO"})
        lan(n);
    lan("BDTRANSACAO", "G.GTRANS");
    for (const char *n : {"BDTRANFECHADA", "BDLANCAEXTEMPORANEO", "BDDATAEXTEMPORANEO", "BDCODUSU", "BDDATALAN", "BDHORALAN",
                          "BDCODUSUALTERACAO", "BDDATALANALT", "BDHORALANALT"})
        lan(n);
    add("USULAN", QStringLiteral("USULAN.BDNOMUSU"));
    add("USUALT", QStringLiteral("USUALT.BDNOMUSU"));
    // No notes per side are kept yet: the columns are there for the screen.
    add("BDOBSERVACAODEB", QStringLiteral("CAST(NULL AS VARCHAR(200))"));
    add("BDOBSERVACAOCRE", QStringLiteral("CAST(NULL AS VARCHAR(200))"));
    // The value is a flag: 1 when the entry has cost-centre rows, 0 when it has none.
    add("BDCHAVELCC",
        t.lixeira ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM ZORV_LX_EMPRESAS_TLCC S WHERE S.BDCHAVEEXCLUSAO = "
                                   "LAN.BDCHAVEEXCLUSAO) THEN 1 ELSE 0 END")
                  : QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM ZORV_EMPRESAS_TLCC S WHERE S.BDCODEMP = LAN.BDCODEMP AND "
                                   "S.BDCHAVE = LAN.BDCHAVE) THEN 1 ELSE 0 END"));
    // The long complement wins over the entry's own column when it exists. The alias COMPL comes
    // from joinsConsulta, which adds that join under the same t.empresas test; the two functions
    // must change together.
    add("BDCOMPLEMENTOCOMPLETO", t.empresas ? QStringLiteral("COALESCE(COMPL.BDCOMPL, LAN.BDCOMPL)") : QStringLiteral("LAN.BDCOMPL"));
    // INCD and INCC exist only when joinsConsulta is called with the same incorporadora value. In
    // the other cases typed NULLs keep the set of columns unchanged.
    const bool imob = incorporadora && t.empresas;
    add("BDCODEMPREENDIMENTODEB", imob ? QStringLiteral("INCD.BDCODEMPREENDIMENTO") : QStringLiteral("CAST(NULL AS INTEGER)"));
    add("BDCODEMPREENDIMENTOCRE", imob ? QStringLiteral("INCC.BDCODEMPREENDIMENTO") : QStringLiteral("CAST(NULL AS INTEGER)"));
    add("BDCODINUSIMOBDEB", imob ? QStringLiteral("INCD.BDCODIGOUNIIMOB") : QStringLiteral("CAST(NULL AS INTEGER)"));
    add("BDCODINUSIMOBCRE", imob ? QStringLiteral("INCC.BDCODIGOUNIIMOB") : QStringLiteral("CAST(NULL AS INTEGER)"));
    lan("BDCHAVEONLINE", "G.GCHAVE");
    if (t.lixeira) {
        lan("BDCHAVEEXCLUSAO");
        add("USUEXC", QStringLiteral("USUEXC.BDNOMUSU"));
        lan("BDDATAEXCLUSAO");
        lan("BDHORAEXCLUSAO");
    }
    return c;
}

QString joinsConsulta(const TabelaLista &t, bool incorporadora)
{
    // Each join is a LEFT JOIN, so an entry whose type or user is no longer registered stays in
    // the list with an empty name.
    if (t.planilha)
        return QString();
    QString j = QStringLiteral(" LEFT JOIN TIPOS_LANCAMENTOS_PADRAO TIP ON TIP.BDCODTIPO = LAN.BDTIPOLAN"
                               " LEFT JOIN TIPOS_LANCAMENTOS_PADRAO TIPORIG ON TIPORIG.BDCODTIPO = LAN.BDTIPOLANORIG"
                               " LEFT JOIN TUSUARIO USULAN ON USULAN.BDCODUSU = LAN.BDCODUSU"
                               " LEFT JOIN TUSUARIO USUALT ON USUALT.BDCODUSU = LAN.BDCODUSUALTERACAO");
    if (t.empresas) {
        j += QStringLiteral(" LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL COMPL ON COMPL.BDCODEMP = LAN.BDCODEMP AND COMPL.BDCHAVE = LAN.BDCHAVE");
        // The table is joined once per side, to put debit and credit on the same row. This counts
        // on at most one row per entry and side: a second one would repeat the entry in the list.
        if (incorporadora)
            j += QStringLiteral(" LEFT JOIN ZORV_EMPRESAS_TLINCORP INCD ON INCD.BDCODEMP = LAN.BDCODEMP AND INCD.BDCHAVE = LAN.BDCHAVE"
                                " AND INCD.BDDEBCRE = 0"
                                " LEFT JOIN ZORV_EMPRESAS_TLINCORP INCC ON INCC.BDCODEMP = LAN.BDCODEMP AND INCC.BDCHAVE = LAN.BDCHAVE"
                                " AND INCC.BDDEBCRE = 1");
    }
    if (t.lixeira)
        j += QStringLiteral(" LEFT JOIN TUSUARIO USUEXC ON USUEXC.BDCODUSU = LAN.BDCODUSUEXCLUSAO");
    return j;
}

} // namespace

// Builds one of three statements: the bare rows of the table, the screen's columns without groups,
// or the same columns with groups. Text and values are assembled side by side, and the order is
// kept apart in ordem. With no company or template chosen the command comes back empty.
TComandoSql TLancamentoMGR::getFiltroLancamentoFast(bool prColunasConsulta, bool prSemAgrupar, bool prOrdenar,
                                                    bool prApenasEscopo, const QString &prCondicao,
                                                    const QVariantList &prParams) const
{
    const TFiltroLancamentoMGR &f = FFiltroLancamento;
    Montador m(f, GetConnection());
    const TabelaLista &t = m.m_t;
    // This must come before escopo, whose company column already depends on it. With the scope
    // alone no text search is added, so the flag stays off and SQLite remains free to use the
    // company index.
    m.m_porTexto = !prApenasEscopo && m.textoIndexado();

    Condicoes w;
    if (!m.escopo(w))
        return {};
    if (!prApenasEscopo)
        m.criterios(w);
    // The caller's condition is pasted as text and its values go last. It should name only columns
    // of LAN, because the bare query and the inner query of the groups have no joins.
    if (!prCondicao.trimmed().isEmpty())
        w.add(prCondicao, prParams);
    const QString where = QStringLiteral(" WHERE ") + w.texto();
    const QString from = QStringLiteral(" FROM ") + t.lan + QStringLiteral(" LAN");

    TComandoSql cmd;
    if (!prColunasConsulta) {
        cmd.corpo = QStringLiteral("SELECT LAN.*") + from + where;
        cmd.params = w.valores();
        if (prOrdenar)
            cmd.ordem = m.ordemNormal();
        return cmd;
    }

    const std::vector<Coluna> cols = colunasConsulta(t, f.FLancaIncorporadora);
    const QString joins = joinsConsulta(t, f.FLancaIncorporadora);
    auto lista = [&cols](bool grupo) {
        QStringList l;
        for (const Coluna &c : cols)
            l << (grupo ? (c.grupo.isEmpty() ? QStringLiteral("NULL") : c.grupo) : c.entrada) + QStringLiteral(" AS ") + c.nome;
        return l.join(QStringLiteral(", "));
    };

    const QList<int> tipos = f.getTiposAgrupados();
    // A scope-only request, a list without grouped types, and the trash or template lists take the
    // ungrouped form, as does a caller that sets prSemAgrupar.
    const bool agrupar = !prSemAgrupar && !prApenasEscopo && !tipos.isEmpty() && t.empresas;
    if (!agrupar) {
        // The three grouping columns are present here as typed NULLs, so the reader of the result
        // finds them whether or not the list is grouped.
        cmd.corpo = QStringLiteral("SELECT ") + lista(false) +
                    QStringLiteral(", CAST(NULL AS INTEGER) AS BDGRUPO, CAST(NULL AS INTEGER) AS BDAGRUPADOR, "
                                   "CAST(NULL AS INTEGER) AS BDTOTLAN") +
                    from + joins + where;
        cmd.params = w.valores();
        if (prOrdenar)
            cmd.ordem = m.ordemNormal();
        return cmd;
    }

    // Grouped: ordinary entries, one row per group of the grouped types and
    // the entries of the expanded group, each row carrying what it sorts on
    // (BDORDEM, then the group's newest key BDORDEMGRUPO) so that a group's
    // entries follow its row in any order.
    QVariantList vt;
    for (int tipo : tipos)
        vt << tipo;
    const QString inTipos = QStringLiteral("LAN.BDTIPOLAN IN (") + Sql::marcadores(int(tipos.size())) + QStringLiteral(")");
    const QString ordem = m.expressaoOrdem();

    // Takes what the other parts leave out. The IS NULL test is needed because NOT applied to NULL
    // IN (...) is unknown, which would drop the entries without a type. The key doubles as
    // BDORDEMGRUPO, so a single entry sorts as a group of one.
    const QString avulsos = QStringLiteral("SELECT ") + lista(false) +
                            QStringLiteral(", CAST(NULL AS INTEGER) AS BDGRUPO, CAST(NULL AS INTEGER) AS BDAGRUPADOR, "
                                           "CAST(NULL AS INTEGER) AS BDTOTLAN, ") +
                            ordem + QStringLiteral(" AS BDORDEM, LAN.BDCHAVE AS BDORDEMGRUPO") + from + joins + where +
                            QStringLiteral(" AND (LAN.BDTIPOLAN IS NULL OR NOT ") + inTipos + QStringLiteral(")");
    // Each part of the union repeats the whole WHERE, so its values are repeated too, in the order
    // of the parts. With two criteria values, one grouped type and a transaction expanded, the
    // parts bind 3, 3 and 5 values, 11 in all.
    cmd.params = w.valores() + vt;

    const QString fiscal = QStringLiteral("LAN.BDTIPOLAN = %1").arg(kTipoAgrupadoPorTransacao);
    // The inner query blanks the columns that do not count for a type, and GROUP BY puts NULLs
    // together. Two entries of type 100 on the same date with transaction 7 and debits 10 and 20
    // make one row: total 2, debit NULL. The sort value is worked out per entry inside, where LAN
    // is still visible.
    const QString grupos =
        QStringLiteral("SELECT ") + lista(true) +
        QStringLiteral(", G.BDTIPOLAN AS BDGRUPO, 1 AS BDAGRUPADOR, COUNT(*) AS BDTOTLAN, MAX(G.GORDEM) AS BDORDEM, "
                       "MAX(G.BDCHAVE) AS BDORDEMGRUPO FROM (SELECT LAN.BDCODEMP, LAN.BDTIPOLAN, LAN.BDDATA, LAN.BDVALOR, "
                       "LAN.BDCHAVE, LAN.BDCODPLAPADRAO, LAN.BDCODHIST, LAN.BDCODTPHI, LAN.BDCOMPL, ") +
        QStringLiteral("CASE WHEN %1 THEN COALESCE(LAN.BDTRANSACAO, 0) END AS GTRANS, "
                       "CASE WHEN %1 THEN NULL ELSE LAN.BDCHAVEONLINE END AS GCHAVE, "
                       "CASE WHEN %1 THEN NULL ELSE LAN.BDDEBITO END AS GDEB, "
                       "CASE WHEN %1 THEN NULL ELSE LAN.BDCREDITO END AS GCRE, ")
            .arg(fiscal) +
        ordem + QStringLiteral(" AS GORDEM") + from + where + QStringLiteral(" AND ") + inTipos +
        QStringLiteral(") G GROUP BY G.BDCODEMP, G.BDTIPOLAN, G.BDDATA, G.GTRANS, G.GCHAVE, G.GDEB, G.GCRE");
    cmd.params += w.valores() + vt;

    QString membros;
    const TExpandirRecord &e = f.Expandir;
    // A group is opened by its date plus a transaction or an online key, so without a valid date
    // no entries are added and the list shows just the group rows.
    if (!e.vazio() && e.Data.isValid()) {
        QStringList alvo;
        QVariantList va;
        if (e.Transacao > 0) {
            alvo << QStringLiteral("(") + fiscal + QStringLiteral(" AND COALESCE(LAN.BDTRANSACAO, 0) = ?)");
            va << e.Transacao;
        }
        // This mirrors the grouping of the other types: key, date and both accounts. A group row
        // shows NULL for a missing account, and the COALESCE lets 0 stand for it in the
        // comparison.
        if (!e.ChaveOnLine.isEmpty()) {
            alvo << QStringLiteral("(LAN.BDTIPOLAN <> %1 AND LAN.BDCHAVEONLINE = ? AND COALESCE(LAN.BDDEBITO, 0) = ? AND "
                                   "COALESCE(LAN.BDCREDITO, 0) = ?)")
                        .arg(kTipoAgrupadoPorTransacao);
            va << e.ChaveOnLine << e.Debito << e.Credito;
        }
        // Windows are computed after WHERE, so they see only the entries of the opened group, one
        // partition per company and type. Every member thus carries the same BDORDEM and
        // BDORDEMGRUPO as its group row: for keys 5, 8 and 12 ordered by key, all three get 12.
        const QString janela = QStringLiteral(" OVER (PARTITION BY LAN.BDCODEMP, LAN.BDTIPOLAN)");
        membros = QStringLiteral(" UNION ALL SELECT ") + lista(false) +
                  QStringLiteral(", LAN.BDTIPOLAN AS BDGRUPO, 0 AS BDAGRUPADOR, COUNT(*)") + janela + QStringLiteral(" AS BDTOTLAN, MAX(") +
                  ordem + QStringLiteral(")") + janela + QStringLiteral(" AS BDORDEM, MAX(LAN.BDCHAVE)") + janela +
                  QStringLiteral(" AS BDORDEMGRUPO") + from + joins + where + QStringLiteral(" AND ") + inTipos +
                  QStringLiteral(" AND LAN.BDDATA = ? AND (") + alvo.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        // The values follow the text of this part: criteria, types, date, then those of the
        // target. The window expressions in the SELECT list bind nothing.
        cmd.params += w.valores() + vt;
        cmd.params << Dialect::dateValue(e.Data);
        cmd.params += va;
    }

    cmd.corpo = QStringLiteral("SELECT LAN.* FROM (") + avulsos + QStringLiteral(" UNION ALL ") + grupos + membros +
                QStringLiteral(") LAN");
    // Rows of one group tie on the first three terms. BDAGRUPADOR then puts the group row (1)
    // above its entries (0), and the key lists the entries from the newest down. A single entry
    // has NULL there and counts as 1.
    if (prOrdenar)
        cmd.ordem = QStringLiteral(" ORDER BY LAN.BDORDEM DESC, LAN.BDORDEMGRUPO DESC, LAN.BDCODEMP, "
                                   "COALESCE(LAN.BDAGRUPADOR, 1) DESC, COALESCE(LAN.BDCHAVE, 0) DESC");
    return cmd;
}

// ---------------------------------------------------------------------------
// The filter builder's direct composition
// ---------------------------------------------------------------------------

QString tabelaFiltroDireto(TTypeConsultas tipo)
{
    // The export composes conditions only, so it has no table to name, although tabelaDe would
    // answer with the live one.
    return tipo == tcExportacaoLancViaArquivo ? QString() : tabelaDe(tipo).lan;
}

TComandoSql escopoFiltroDireto(const TFiltroLancamentoMGR &filtro, const TEscopoFiltroDireto &escopo,
                               const QString &colunaEmpresa)
{
    TComandoSql w;
    switch (filtro.FTipoConsulta) {
    case tcLancamentos:
    case tcLixeiraLancamentos:
        if (escopo.porFiliais) {
            // The company's entries of the branches ticked, and the entries
            // of the companies that are those branches.
            const QList<int> filiais = escopo.filiais.isEmpty() ? QList<int>{0} : escopo.filiais;
            // An empty choice of branches was replaced above by the code 0, so that the IN list
            // has at least one mark. It then finds entries of branch 0, not those of every branch.
            const QString marcas = Sql::marcadores(int(filiais.size()));
            w.corpo = QStringLiteral(" WHERE (((") + colunaEmpresa + QStringLiteral(" = ?) AND (LAN.BDFILIAL IN (") + marcas +
                      QStringLiteral("))) OR (") + colunaEmpresa + QStringLiteral(" IN (") + marcas + QStringLiteral(")))");
            // The branches are bound twice because the text holds two lists. For company 5 and
            // branches 2 and 3 the values are 5, 2, 3, 2, 3.
            w.params << escopo.empresa;
            for (int f : filiais)
                w.params << f;
            for (int f : filiais)
                w.params << f;
        } else {
            w.corpo = QStringLiteral(" WHERE (") + colunaEmpresa + QStringLiteral(" = ?)");
            w.params << escopo.empresa;
        }
        break;
    case tcLancamentosPlanilha:
        w.corpo = QStringLiteral(" WHERE (LAN.BDCODPLANILHA = ?)");
        w.params << filtro.FPlanilha;
        break;
    case tcExportacaoLancViaArquivo:
        break;
    }
    return w;
}

QString joinsFiltroDireto(TTypeConsultas tipo)
{
    // The false here matches the one that MontaFiltroLancamentoDireto gives to colunasConsulta, so
    // the columns and the joins agree.
    return tipo == tcExportacaoLancViaArquivo ? QString() : joinsConsulta(tabelaDe(tipo), false);
}

TComandoSql MontaFiltroLancamentoDireto(const TFiltroLancamentoMGR &filtro, Connection &c, const TEscopoFiltroDireto &escopo)
{
    // Works on a copy, so the caller's filter is left as it was. The criteria cleared below add
    // nothing in criterios, which needs no separate path for this composition.
    TFiltroLancamentoMGR f = filtro;
    f.FObservacaoPendente.clear();
    f.FApenasLixeira = false;
    f.FApenasExtemporaneo = false;
    f.FDataExtemporaneo = QDate();
    f.FApenasMEP = false;
    f.FEmpreendimentoDeb = f.FEmpreendimentoCre = f.FUnidImobDeb = f.FUnidImobCre = 0;
    f.FImoveisRurais.clear();
    f.FChavesDiferentes = false;
    f.FUsuarioExclusao = 0;
    f.FDataExclusaoInicial = f.FDataExclusaoFinal = QDate();
    f.FHoraExclusao.clear();
    f.FReferencia = 0;
    f.FFilterEnabled = false;
    f.FLancaIncorporadora = false;
    f.FAgrupar.clear();
    // Makes ordemNormal follow getOrdem; left false, the list would be sorted by date whatever
    // order was chosen.
    f.FOrdenarPor = true;
    const bool exportacao = f.FTipoConsulta == tcExportacaoLancViaArquivo;
    if (exportacao)
        f.FDataLanInicial = f.FDataLanFinal = QDate();

    Montador m(f, c);
    m.m_porTexto = !exportacao && m.textoIndexado();
    Condicoes w;
    m.criterios(w);

    TComandoSql cmd;
    cmd.ordem = m.ordemNormal();
    // The export receives the conditions alone, without WHERE, and the text is empty when no
    // criterion is filled in. The period was cleared above, so no date condition is among them.
    if (exportacao) {
        cmd.corpo = w.texto();
        cmd.params = w.valores();
        return cmd;
    }
    QStringList colunas;
    for (const Coluna &col : colunasConsulta(m.m_t, false))
        colunas << col.entrada + QStringLiteral(" AS ") + col.nome;
    // The company column goes through semIndice so that it gets the same treatment as the dates in
    // criterios. The scope already begins with WHERE, so the criteria are attached by AND, and
    // only when there are some.
    const TComandoSql base = escopoFiltroDireto(f, escopo, m.semIndice(QStringLiteral("LAN.BDCODEMP")));
    cmd.corpo = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                QStringLiteral(", CAST(NULL AS INTEGER) AS BDGRUPO, CAST(NULL AS INTEGER) AS BDAGRUPADOR, "
                               "CAST(NULL AS INTEGER) AS BDTOTLAN FROM ") +
                m.m_t.lan + QStringLiteral(" LAN") + joinsConsulta(m.m_t, false) + base.corpo +
                (w.vazio() ? QString() : QStringLiteral(" AND ") + w.texto());
    // The values of the scope come first because its text stands before the criteria; the columns
    // and joins bind nothing.
    cmd.params = base.params + w.valores();
    return cmd;
}

} // namespace zorv

namespace zorv {

// Replaces the filter of this object and leaves it replaced on return, so whoever needs the former
// criteria must save them beforehand. The command is both handed to the object and returned.
TComandoSql TLancamentoMGR::getLancamentoSaldoCredor(int codEmp, const QDate &data, int conta, const QList<int> &filiais)
{
    TFiltroLancamentoMGR &f = FFiltroLancamento;
    // These three settings are copied out before the reset because f refers to the filter being
    // reset; read afterwards they would hold the defaults.
    const TTypeConsultas tipo = f.FTipoConsulta;
    const QString agrupar = f.FAgrupar;
    const bool incorporadora = f.FLancaIncorporadora;
    f = TFiltroLancamentoMGR{};
    f.FTipoConsulta = tipo;
    f.FAgrupar = agrupar;
    f.FLancaIncorporadora = incorporadora;
    // The balance against the account's nature was read for the company
    // alone: a branch ticked beside it would list entries that balance
    // never saw.
    QList<int> empresas;
    // A company above zero wins and the branches are ignored. Otherwise the branches act as
    // companies, each taken once: 2, 3, 2 becomes 2, 3.
    if (codEmp > 0)
        empresas << codEmp;
    else
        for (int filial : filiais)
            if (!empresas.contains(filial))
                empresas << filial;
    f.SetEmpresas(empresas);
    // The period is that single day, and the account becomes a range of one, which finds the
    // entries that move it on either side. An account of zero or less leaves the accounts
    // unrestricted.
    f.FDataLanInicial = f.FDataLanFinal = data;
    if (conta > 0)
        f.FContaContabilInicial = f.FContaContabilFinal = conta;
    const TComandoSql comando = getFiltroLancamentoFast(true, false, true, false);
    // An empty command means that the scope had nothing to list, for instance no company and no
    // branches. SelectVazio is called then, so that no statement without text is passed to
    // CommandText.
    if (comando.isEmpty())
        SelectVazio();
    else
        CommandText(comando);
    return comando;
}

} // namespace zorv
