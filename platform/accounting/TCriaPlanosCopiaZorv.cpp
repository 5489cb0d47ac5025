/*
 * Copies a formula plan or an entry template into another one, taking the route set by the kind
 * given to the constructor. The setters fill in the codes and options; CriarCopia then does the
 * work on one connection and leaves the count of rows copied for LinhasCopiadas. In a formula plan
 * the lines go first, because they yield the map from old to new codes that the participants need;
 * monthly lines and the CPC 26 grid follow. A template's entries go in under a newly reserved
 * block of keys. Repeating a formula copy skips classifications already there, whereas repeating a
 * template copy adds its entries again.
 */
#include "platform/accounting/TCriaPlanosCopiaZorv.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/LinhasFormula.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSet>

namespace zorv {

namespace {

// The columns of a line copied as they are (the plan and the code are set
// by the copy).
const QStringList &colunasLinhaCopiadas()
{
    static const QStringList c{
        QStringLiteral("BDCLAFOR"),       QStringLiteral("BDTIPFOR"),      QStringLiteral("BDNOMFOR"),
        QStringLiteral("BDAPEFOR"),       QStringLiteral("BDDESCFOR"),     QStringLiteral("BDCONDICAO"),
        QStringLiteral("BDCODTPLA"),      QStringLiteral("BDNEGFOR"),      QStringLiteral("BDSUBLFOR"),
        QStringLiteral("BDLINSEMVALFOR"), QStringLiteral("BDGRUPOFOR"),    QStringLiteral("BDAPURAFOR"),
        QStringLiteral("BDCTALUCROPREJ"), QStringLiteral("BDNOTAEXP"),     QStringLiteral("BDTERCEIRO"),
        QStringLiteral("BDTIPFOR_TERC"),  QStringLiteral("BDCODTPLA_TERC"), QStringLiteral("BDDLPAECD"),
        QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("BDNIVELFOR"),
    };
    return c;
}

// The list for the monthly table, without the participant columns such as BDTERCEIRO. BDCLAFOR
// stands third here and first in the list above, so copiaLinhas looks it up by name. The order is
// otherwise free, since the SELECT and the INSERT are both built from the same list.
const QStringList &colunasMensalCopiadas()
{
    static const QStringList c{
        QStringLiteral("BDNOMFOR"),       QStringLiteral("BDAPEFOR"),  QStringLiteral("BDCLAFOR"),
        QStringLiteral("BDTIPFOR"),       QStringLiteral("BDGRUPOFOR"), QStringLiteral("BDDESCFOR"),
        QStringLiteral("BDCONDICAO"),     QStringLiteral("BDNEGFOR"),  QStringLiteral("BDSUBLFOR"),
        QStringLiteral("BDLINSEMVALFOR"), QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("BDCODTPLA"),
        QStringLiteral("BDCTALUCROPREJ"), QStringLiteral("BDNIVELFOR"),
    };
    return c;
}

// Copies the lines of one table (the plan's, or a quadro's monthly lines):
// codes kept when the new plan has none there, else numbered after its
// highest; classifications it already has are skipped. Answers the old
// code -> new code of the lines copied.
QHash<int, int> copiaLinhas(Connection &c, int origem, int novo, int quadro, int &copiadas)
{
    // A negative quadro selects the plan's own table. Table, key and column list switch together,
    // because chaveDe must supply one value for each placeholder in chave.
    const bool mensal = quadro >= 0;
    const QString tabela = mensal ? QStringLiteral("ZORV_BASE_FORMULA_TMENSAL") : QStringLiteral("ZORV_BASE_TFORMULA_TPFO");
    const QString chave = mensal ? QStringLiteral("BDCODPFOR = ? AND BDQUADRO = ?") : QStringLiteral("BDCODPFOR = ?");
    const QStringList &colunas = mensal ? colunasMensalCopiadas() : colunasLinhaCopiadas();
    auto chaveDe = [&](int plano) { return mensal ? QVariantList{plano, quadro} : QVariantList{plano}; };

    // What the new plan already holds under the same key: its classifications, trimmed so that
    // padding does not make equal ones differ, and its highest code, 0 when it has no lines.
    QSet<QString> existentes;
    int maior = 0;
    {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODFOR, BDCLAFOR FROM %1 WHERE %2").arg(tabela, chave),
                                 chaveDe(novo));
        while (q.next()) {
            maior = qMax(maior, q.value(0).toInt());
            existentes.insert(q.value(1).toString().trimmed());
        }
    }
    const bool mantemCodigos = existentes.isEmpty();

    // These columns must follow the order in which the values are put together below: the key from
    // chaveDe, the line code, then the copied columns.
    QStringList destino{QStringLiteral("BDCODPFOR")};
    if (mensal)
        destino << QStringLiteral("BDQUADRO");
    destino << QStringLiteral("BDCODFOR") << colunas;
    Sql::Statement insere(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(tabela, destino.join(QStringLiteral(", ")), Sql::marcadores(destino.size())));
    QHash<int, int> mapa;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODFOR, %1 FROM %2 WHERE %3 ORDER BY BDCODFOR")
                                 .arg(colunas.join(QStringLiteral(", ")), tabela, chave),
                             chaveDe(origem));
    // The source lines are read to the end before the first insert, as both statements work on the
    // same table.
    std::vector<QVariantList> linhas;
    while (q.next()) {
        QVariantList v;
        // The bound is inclusive because BDCODFOR comes before the copied columns: the 14 monthly
        // columns give positions 0 to 14.
        for (int i = 0; i <= colunas.size(); ++i)
            v << q.value(i);
        linhas.push_back(v);
    }
    // The 1 added steps over the code at position 0, so the classification is at 1 for a plan's
    // lines and at 3 for monthly ones.
    const int posClassificacao = int(colunas.indexOf(QStringLiteral("BDCLAFOR"))) + 1;
    for (const QVariantList &v : linhas) {
        const QString cla = v.at(posClassificacao).toString().trimmed();
        // Lines added in this run count too, so of two source lines with the same classification
        // the one with the lower code is copied. A skipped line gets no entry in mapa.
        if (existentes.contains(cla))
            continue;
        const int antigo = v.at(0).toInt();
        const int codigo = mantemCodigos ? antigo : ++maior;
        QVariantList p = chaveDe(novo);
        p << codigo;
        p << v.mid(1);
        insere.exec(p);
        mapa.insert(antigo, codigo);
        existentes.insert(cla);
        ++copiadas;
    }
    return mapa;
}

// Columns and rows keep their codes, so the cells fit the copied grid without a code map. Finding
// either a column or a row in the new plan is enough to leave its whole grid alone.
void copiaGradeCPC26(Connection &c, int origem, int novo, int &copiadas)
{
    // A grid is copied only into a plan that has none.
    if (!Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_BASE_FORMULA_TCOLUNAS WHERE BDCODPFOR = ? LIMIT 1"), {novo})
             .isNull() ||
        !Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_BASE_FORMULA_TLINHAS WHERE BDCODPFOR = ? LIMIT 1"), {novo})
             .isNull())
        return;
    copiadas += Sql::exec(c,
                          QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TCOLUNAS (BDCODPFOR, BDCODCOLUNA, BDTIPODESC, "
                                         "BDCODTPLA, BDDESCRICAO, BDCODPLAPADRAO) SELECT ?, BDCODCOLUNA, BDTIPODESC, "
                                         "BDCODTPLA, BDDESCRICAO, BDCODPLAPADRAO FROM ZORV_BASE_FORMULA_TCOLUNAS "
                                         "WHERE BDCODPFOR = ?"),
                          {novo, origem});
    copiadas += Sql::exec(c,
                          QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TLINHAS (BDCODPFOR, BDCODLINHA, BDDESCRICAO, "
                                         "BDNEGRITO) SELECT ?, BDCODLINHA, BDDESCRICAO, BDNEGRITO "
                                         "FROM ZORV_BASE_FORMULA_TLINHAS WHERE BDCODPFOR = ?"),
                          {novo, origem});
    // The cells go last because they name the columns and rows inserted just above.
    copiadas += Sql::exec(c,
                          QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TLINCOL (BDCODPFOR, BDCODCOLUNA, BDCODLINHA, "
                                         "BDDESCFOR) SELECT ?, BDCODCOLUNA, BDCODLINHA, BDDESCFOR "
                                         "FROM ZORV_BASE_FORMULA_TLINCOL WHERE BDCODPFOR = ?"),
                          {novo, origem});
}

} // namespace

TCriaPlanosCopiaZorv::TCriaPlanosCopiaZorv(QObject *owner, int tipoPlano) : QObject(owner), m_tipoPlano(tipoPlano) {}

// The owner passed to the constructor is the QObject parent, so the connection depends on the
// parent at the time of this call.
bool TCriaPlanosCopiaZorv::CriarCopia() { return CriarCopia(ConexaoDoDono(parent())); }

bool TCriaPlanosCopiaZorv::CriarCopia(Connection &c)
{
    // Reset before the checks, so a refused run reports 0 instead of the previous run's count.
    m_copiadas = 0;
    if (m_novo <= 0 || m_origem <= 0 || m_novo == m_origem)
        return false;
    // Branches off before the transaction below is opened, because copiaPlanilha opens its own.
    if (m_tipoPlano == tpPlanilha)
        return copiaPlanilha(c);
    Transaction tx(c);
    const QVariant tipoOrigem =
        Sql::scalar(c, QStringLiteral("SELECT BDTIPFOR FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?"), {m_origem});
    if (tipoOrigem.isNull())
        throw EDatabase(QStringLiteral("Plano de fórmulas ~%1~ a copiar não encontrado.").arg(m_origem));
    ReservaPlanoFormulas(c, m_novo);
    // Without the link flag the column is not written, and the new plan's row keeps the value it
    // has.
    if (m_vinculo)
        Sql::exec(c, QStringLiteral("UPDATE ZORV_BASE_TFORMULA SET BDCADAUTOMATICO = 'TRUE' WHERE BDCODPFOR = ?"), {m_novo});

    const QHash<int, int> mapa = copiaLinhas(c, m_origem, m_novo, -1, m_copiadas);
    // The participants of the participant lines copied.
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODFOR, BDCODTER FROM ZORV_BASE_TFORMULA_TPFO_TER "
                                                "WHERE BDCODPFOR = ? ORDER BY BDCODFOR, BDCODTER"),
                                 {m_origem});
        std::vector<std::pair<int, int>> participantes;
        while (q.next())
            if (mapa.contains(q.value(0).toInt()))
                participantes.emplace_back(mapa.value(q.value(0).toInt()), q.value(1).toInt());
        for (const auto &[codigo, terceiro] : participantes)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO_TER (BDCODPFOR, BDCODFOR, BDCODTER) "
                                     "VALUES (?, ?, ?)"),
                      {m_novo, codigo, terceiro});
    }
    // Monthly lines come in addition to the plan's own lines. Each quadro is numbered by itself:
    // an empty quadro 1 keeps the source's codes even when quadro 0 already had lines and was
    // renumbered.
    if (tipoOrigem.toInt() == 9 || m_relatorio == 9)
        for (int quadro = 0; quadro <= 1; ++quadro)
            copiaLinhas(c, m_origem, m_novo, quadro, m_copiadas);
    // The option alone is not enough; the source must also have the CPC 26 structure.
    if (m_cpc26 && TPlanoFormulaMGR::EhEstruturaCPC26(c, m_origem))
        copiaGradeCPC26(c, m_origem, m_novo, m_copiadas);
    tx.commit();
    return true;
}

namespace {

// The columns of a template entry copied as they are (template and key are
// the copy's).
const QStringList &criaCopia_ColunasLancPlanilha()
{
    static const QStringList c{
        QStringLiteral("BDLOTE"),      QStringLiteral("BDDATA"),           QStringLiteral("BDDEBITO"),
        QStringLiteral("BDCODTERCEIROD"), QStringLiteral("BDCREDITO"),     QStringLiteral("BDCODTERCEIROC"),
        QStringLiteral("BDFORMULA"),   QStringLiteral("BDVALOR"),          QStringLiteral("BDCONTABILIZACAO"),
        QStringLiteral("BDCODTPHI"),   QStringLiteral("BDDCTO"),           QStringLiteral("BDCOMPL"),
        QStringLiteral("BDDLPA"),      QStringLiteral("BDDMPL"),           QStringLiteral("BDDOAR"),
        QStringLiteral("BDDFC"),       QStringLiteral("BDDVA"),            QStringLiteral("BDBE"),
        QStringLiteral("BDLALUR"),     QStringLiteral("BDDESCRICAO"),      QStringLiteral("BDCODPLAPADRAO"),
        QStringLiteral("BDCODHIST"),
    };
    return c;
}

// existe tells a missing template from one whose three plans are null.
struct CriaCopia_Planos {
    bool existe = false;
    QVariant contas, hist, centros;
};

CriaCopia_Planos criaCopia_PlanosPlanilha(Connection &c, int planilha)
{
    CriaCopia_Planos p;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS FROM ZORV_BASE_TPLANILHAS "
                                            "WHERE BDCODPLANILHA = ?"),
                             {planilha});
    if (q.next()) {
        p.existe = true;
        p.contas = q.value(0);
        p.hist = q.value(1);
        p.centros = q.value(2);
    }
    return p;
}

// An empty plan and plan 0 are the same "none".
int criaCopia_Plano(const QVariant &v) { return v.isNull() ? 0 : v.toInt(); }

} // namespace

// Both headers are read and compared before any entry is copied, and each refusal throws before
// the commit.
bool TCriaPlanosCopiaZorv::copiaPlanilha(Connection &c)
{
    Transaction tx(c);
    const CriaCopia_Planos origem = criaCopia_PlanosPlanilha(c, m_origem);
    if (!origem.existe)
        throw EDatabase(QStringLiteral("Planilha ~%1~ a copiar não encontrada.").arg(m_origem));
    const CriaCopia_Planos novo = criaCopia_PlanosPlanilha(c, m_novo);
    if (!novo.existe)
        throw EDatabase(QStringLiteral("Planilha ~%1~ não encontrada.").arg(m_novo));
    // Entries name accounts, histories and cost centres of their plans: they
    // mean nothing under other plans.
    if (criaCopia_Plano(origem.contas) != criaCopia_Plano(novo.contas) ||
        criaCopia_Plano(origem.hist) != criaCopia_Plano(novo.hist) ||
        criaCopia_Plano(origem.centros) != criaCopia_Plano(novo.centros))
        throw EDatabase(MsgPlanosDiferentes);

    std::vector<qint64> chaves;
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCHAVE FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ? "
                                                "ORDER BY BDCHAVE"),
                                 {m_origem});
        while (q.next())
            chaves.push_back(q.value(0).toLongLong());
    }
    // A template without entries is a successful copy with a count of 0; returning here also
    // avoids reserving a block of no keys.
    if (chaves.empty()) {
        tx.commit();
        return true;
    }
    const QString kind = QStringLiteral("ZORV_PLANILHAS_TLAN");
    // MAX gives null when the new template has no entries, which converts to 0.
    const qint64 maior =
        Sql::scalar(c, QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ?"), {m_novo})
            .toLongLong();
    KeyService::ensureAbove(c, m_novo, kind, maior);
    // One block is reserved for the whole copy, after the counter has been raised past the keys in
    // use. If it starts at 41, source keys 5, 9 and 12 become 41, 42 and 43, so the order is kept
    // and the gaps close.
    const qint64 primeira = KeyService::reserve(c, m_novo, kind, int(chaves.size()));

    const QStringList &colunas = criaCopia_ColunasLancPlanilha();
    const QString lista = colunas.join(QStringLiteral(", "));
    // The same list fills both places of %1, which keeps target and source columns aligned.
    const QString insLan = QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, %1) SELECT ?, ?, %1 "
                                          "FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ? AND BDCHAVE = ?")
                               .arg(lista);
    const QString insCC = QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, "
                                         "BDCODCENTRO, BDVALOR, BDPERCENTUAL) SELECT ?, ?, BDDEBCRE, BDCODTPCC, "
                                         "BDCODCENTRO, BDVALOR, BDPERCENTUAL FROM ZORV_PLANILHAS_TLCC "
                                         "WHERE BDCODPLANILHA = ? AND BDCHAVE = ?");
    for (std::size_t i = 0; i < chaves.size(); ++i) {
        // One parameter list serves both statements, so their placeholders must keep the same
        // order: new template and key for the SELECT list, then old template and key for the
        // WHERE.
        const QVariantList params{m_novo, primeira + qint64(i), m_origem, chaves[i]};
        Sql::exec(c, insLan, params);
        Sql::exec(c, insCC, params);
        // Counts entries; their cost-centre splits are not added.
        ++m_copiadas;
    }
    tx.commit();
    return true;
}

} // namespace zorv
