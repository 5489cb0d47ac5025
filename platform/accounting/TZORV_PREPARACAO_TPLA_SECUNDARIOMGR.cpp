/*
 * Stores, lists and reads the mapping from a company's accounts to those of a secondary chart.
 * SelectConfiguracao starts from the company's chart, so that unmapped accounts appear too, and
 * Save changes one mapping at a time. Mapeamento and GetContaSecundaria return the stored codes as
 * they are, while ContasRazao joins them to both charts, cuts them to a range and sorts them for a
 * ledger. The static methods work without an open manager, taking either a connection or an owner.
 */
#include "platform/accounting/TZORV_PREPARACAO_TPLA_SECUNDARIOMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/services/LancadorTelas.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <tuple>

namespace zorv {

const QString &TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_PREPARACAO_TPLA_SECUNDARIO");
    return t;
}

TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::TZORV_PREPARACAO_TPLA_SECUNDARIOMGR(QObject *owner, const QString &dataModuleName,
                                                                         const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_PREPARACAO_TPLA_SECUNDARIOMGR *TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    const QString ds = QStringLiteral("tbZORV_PREPARACAO_TPLA_SECUNDARIO");
    return new TZORV_PREPARACAO_TPLA_SECUNDARIOMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::SelectConfiguracao(int empresa, int plano, int planoSecundario,
                                                             bool somenteNaoConfiguradas, int anoBase)
{
    Connection &c = GetConnection();
    const Dialect d(c.kind());
    // Markers bind in the order they appear in the text: the first two values fill the select
    // list, the next two the join on PREP. Each optional piece below must append its values at the
    // same moment as its SQL.
    QVariantList params{empresa, planoSecundario, empresa, planoSecundario};
    // The conditions on PREP and S stay in the ON clauses; in the WHERE they would drop the
    // accounts without a mapping. The markers in the select list are cast because no column there
    // gives them a type.
    QString sql = QStringLiteral("SELECT %1 AS BDCODEMP, P.BDCODPLAPADRAO, %2 AS BDCODPLAPADRAO_SEC, P.BDCODTPLA, "
                                 "P.BDCTALON, P.BDNOMCTA, S.BDCODTPLA AS BDCODTPLA_SEC, S.BDCTALON AS BDCTALON_SEC, "
                                 "S.BDNOMCTA AS BDNOMCTA_SEC FROM PLANOS_TPLA P "
                                 "LEFT JOIN ZORV_PREPARACAO_TPLA_SECUNDARIO PREP ON PREP.BDCODEMP = ? "
                                 "AND PREP.BDCODPLAPADRAO = P.BDCODPLAPADRAO AND PREP.BDCODPLAPADRAO_SEC = ? "
                                 "AND PREP.BDCODTPLA = P.BDCODTPLA "
                                 "LEFT JOIN PLANOS_TPLA_SECUNDARIO S ON S.BDCODPLAPADRAO_SEC = PREP.BDCODPLAPADRAO_SEC "
                                 "AND S.BDCODTPLA = PREP.BDCODTPLA_SEC")
                      .arg(d.cast(QStringLiteral("?"), SqlType::Integer), d.cast(QStringLiteral("?"), SqlType::Integer));
    // This extends the ON of the last join, so it must be added before the WHERE. With validity
    // 2015 to 2020, base year 2018 keeps the secondary account, while 2021 leaves its columns null
    // but still lists the company account. A start year of zero or null is valid for any base
    // year, whatever the end year.
    if (anoBase > 0) {
        // A secondary account out of its validity counts as no account.
        sql += QStringLiteral(" AND (COALESCE(S.BDANOINIVALCOSIF, 0) = 0 OR S.BDANOINIVALCOSIF = ? OR "
                              "(S.BDANOINIVALCOSIF <= ? AND (COALESCE(S.BDANOFIMVALCOSIF, 0) = 0 OR S.BDANOFIMVALCOSIF >= ?)))");
        params << anoBase << anoBase << anoBase;
    }
    sql += QStringLiteral(" WHERE P.BDCODPLAPADRAO = ? AND P.BDTIPCTA = 1");
    params << plano;
    // Tests S rather than PREP, so a mapping whose secondary account is absent from the chart or
    // outside the base year also counts as unmapped. One balance row with a nonzero debit or
    // credit is enough, in any period.
    if (somenteNaoConfiguradas) {
        sql += QStringLiteral(" AND S.BDCODTPLA IS NULL AND EXISTS (SELECT 1 FROM ZORV_SALDOS Z WHERE Z.BDCODEMP = ? "
                              "AND Z.BDCODTPLA = P.BDCODTPLA AND (Z.BDVLRDEB <> 0 OR Z.BDVLRCRE <> 0))");
        params << empresa;
    }
    // The "C" collation compares byte by byte, so the dots count and 1.1.9 comes before 1.10; a
    // language collation may pass over punctuation and reverse them.
    sql += c.kind() == DatabaseKind::PostgreSQL ? QStringLiteral(" ORDER BY P.BDCTALON COLLATE \"C\"")
                                                : QStringLiteral(" ORDER BY P.BDCTALON");
    // Declared before CommandText opens the rows: the first two columns come from parameters, and
    // the other three can be null in every row.
    SetFieldType(QStringLiteral("BDCODEMP"), FieldType::Integer);
    SetFieldType(QStringLiteral("BDCODPLAPADRAO_SEC"), FieldType::Integer);
    SetFieldType(QStringLiteral("BDCODTPLA_SEC"), FieldType::Integer);
    SetFieldType(QStringLiteral("BDCTALON_SEC"), FieldType::String);
    SetFieldType(QStringLiteral("BDNOMCTA_SEC"), FieldType::String);
    CommandText(sql, eaOpen, false, params);
    First();
    return !IsEmpty();
}

void TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::Save(int empresa, int plano, int planoSecundario, int conta,
                                               int contaSecundaria)
{
    Connection &c = GetConnection();
    // Zero or a negative code removes the mapping; if there was none, the DELETE simply matches
    // nothing.
    if (contaSecundaria <= 0) {
        Sql::exec(c,
                  QStringLiteral("DELETE FROM ZORV_PREPARACAO_TPLA_SECUNDARIO WHERE BDCODEMP = ? AND BDCODPLAPADRAO = ? "
                                 "AND BDCODPLAPADRAO_SEC = ? AND BDCODTPLA = ?"),
                  {empresa, plano, planoSecundario, conta});
        return;
    }
    const QStringList chave{QStringLiteral("BDCODEMP"), QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("BDCODPLAPADRAO_SEC"),
                            QStringLiteral("BDCODTPLA")};
    // The four key columns both begin the column list and identify the row, so saving again
    // replaces only BDCODTPLA_SEC and an account never gets two mappings. The values must follow
    // that column order.
    Sql::exec(c, Dialect::upsert(Tabela(), chave + QStringList{QStringLiteral("BDCODTPLA_SEC")}, chave),
              {empresa, plano, planoSecundario, conta, contaSecundaria});
}

int TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::GetContaSecundaria(QObject *owner, int empresa, int plano, int planoSecundario,
                                                            int conta)
{
    // With no mapping the scalar is a null variant, which toInt turns into 0.
    return Sql::scalar(ConexaoDoDono(owner),
                       QStringLiteral("SELECT BDCODTPLA_SEC FROM ZORV_PREPARACAO_TPLA_SECUNDARIO WHERE BDCODEMP = ? "
                                      "AND BDCODPLAPADRAO = ? AND BDCODPLAPADRAO_SEC = ? AND BDCODTPLA = ?"),
                       {empresa, plano, planoSecundario, conta})
        .toInt();
}

// Loads the whole mapping in one query, which suits callers that go through many accounts.
// Unmapped accounts have no key, so look them up with value(), which gives 0 for them.
QHash<int, int> TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::Mapeamento(Connection &c, int empresa, int plano, int planoSecundario)
{
    QHash<int, int> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCODTPLA_SEC FROM ZORV_PREPARACAO_TPLA_SECUNDARIO "
                                            "WHERE BDCODEMP = ? AND BDCODPLAPADRAO = ? AND BDCODPLAPADRAO_SEC = ?"),
                             {empresa, plano, planoSecundario});
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toInt());
    return out;
}

std::vector<TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::ContaRazao>
TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::ContasRazao(Connection &c, int empresa, int plano, int planoSecundario,
                                                 int contaInicial, int contaFinal)
{
    // Gives an empty text when the code is not in the secondary chart, which the checks below take
    // as an invalid end of the range.
    auto classificacao = [&](int conta) {
        return Sql::scalar(c,
                           QStringLiteral("SELECT BDCTALON FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ? "
                                          "AND BDCODTPLA = ?"),
                           {planoSecundario, conta})
            .toString()
            .trimmed();
    };
    // An end left at 0 also stays empty, but skips the lookup, and the filter below then ignores
    // it.
    QString clIni, clFin;
    if (contaInicial > 0 && (clIni = classificacao(contaInicial)).isEmpty())
        return {};
    if (contaFinal > 0 && (clFin = classificacao(contaFinal)).isEmpty())
        return {};
    // The dot limits the match to true descendants: with final account 1.2, 1.2.05 is kept
    // although it sorts after 1.2, while 1.20 is left out.
    const QString raizFin = clFin + QLatin1Char('.');

    // Carries the company account's own classification for sorting only; it is not returned.
    struct Linha {
        ContaRazao conta;
        QString classificacaoEmpresa;
    };
    std::vector<Linha> linhas;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT PREP.BDCODTPLA, PREP.BDCODTPLA_SEC, S.BDCTALON, S.BDNOMCTA, "
                                            "COALESCE(P.BDGRUPOCTA, 0), P.BDCTALON FROM ZORV_PREPARACAO_TPLA_SECUNDARIO PREP "
                                            "JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = PREP.BDCODPLAPADRAO "
                                            "AND P.BDCODTPLA = PREP.BDCODTPLA "
                                            "JOIN PLANOS_TPLA_SECUNDARIO S ON S.BDCODPLAPADRAO_SEC = PREP.BDCODPLAPADRAO_SEC "
                                            "AND S.BDCODTPLA = PREP.BDCODTPLA_SEC "
                                            "WHERE PREP.BDCODEMP = ? AND PREP.BDCODPLAPADRAO = ? "
                                            "AND PREP.BDCODPLAPADRAO_SEC = ? AND P.BDTIPCTA <> 0"),
                             {empresa, plano, planoSecundario});
    while (q.next()) {
        Linha l;
        l.conta.conta = q.value(0).toInt();
        l.conta.contaSecundaria = q.value(1).toInt();
        l.conta.classificacao = q.value(2).toString().trimmed();
        l.conta.nome = q.value(3).toString();
        l.conta.grupo = q.value(4).toInt();
        l.classificacaoEmpresa = q.value(5).toString();
        const QString &cl = l.conta.classificacao;
        // The range is compared here and not in the SQL, so the result does not depend on the
        // database's collation.
        if (!clIni.isEmpty() && cl < clIni)
            continue;
        if (!clFin.isEmpty() && cl > clFin && !cl.startsWith(raizFin))
            continue;
        linhas.push_back(std::move(l));
    }
    // The second key orders the company accounts that share a secondary account, which decides
    // whose group is used below.
    std::sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        return std::tie(a.conta.classificacao, a.classificacaoEmpresa) < std::tie(b.conta.classificacao, b.classificacaoEmpresa);
    });
    // One nature per secondary account: that of its first company account.
    std::map<int, int> grupo;
    // emplace keeps the first value for a key. If accounts 1.1.01 of group 1 and 2.1.01 of group 2
    // go to the same secondary account, both rows leave with group 1.
    for (const Linha &l : linhas)
        grupo.emplace(l.conta.contaSecundaria, l.conta.grupo);
    std::vector<ContaRazao> out;
    out.reserve(linhas.size());
    for (Linha &l : linhas) {
        l.conta.grupo = grupo[l.conta.contaSecundaria];
        out.push_back(std::move(l.conta));
    }
    return out;
}

bool TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::PerguntaPrepararContas(QObject *owner, int empresa, int plano,
                                                                 int planoSecundario, QObject *editData)
{
    QString usuario = hostGlobals().WP_NOMEUSUARIO.trimmed();
    if (usuario.isEmpty())
        usuario = QStringLiteral("Usuário");
    // Any answer other than Yes gives false, and the caller may carry on with the accounts still
    // unmapped.
    if (DlgConfSimNao(usuario
                      + QStringLiteral(", existem contas contábeis que possuem movimento e/ou saldo e que não foram "
                                       "preparadas para as contas do plano secundário. Deseja preparar agora?"))
        != mrYes)
        return false;
    TListaObj params;
    // The list is read by position, so a missing date edit still takes its place as nil.
    params.AddInteger(empresa).AddInteger(plano).AddInteger(planoSecundario).AddInteger(1);
    if (editData)
        params.AddRef(editData);
    else
        params.AddNil();
    AbreTelaPorNome(QStringLiteral("TfrConfiguraPreparacaoContasSecundario"), owner, params);
    // True says only that the user chose to map now, not that the accounts have been mapped.
    return true;
}

} // namespace zorv
