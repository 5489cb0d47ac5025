// The posting inquiry: which entries of ZORV_EMPRESAS_TLAN came from a given
// origin, found through the origin's link table (its rows carry the entry
// key in BDCHAVE). Table and column names come from fixed lists; every value
// is bound, so nothing an origin carries can change what the SQL does.

#include "platform/accounting/TContabilizacaoMGR.h"

#include "platform/db/Field.h"
#include "platform/db/Sql.h"
#include "platform/services/LancadorTelas.h"

#include <QRegularExpression>

namespace zorv {

const QStringList &TContabilizacaoMGR::TabelasOrigemConsulta()
{
    static const QStringList tabelas{QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"),
                                     QStringLiteral("TOL_ZORV_EMP_TLAN_AUTOPARPGTO")};
    return tabelas;
}

const QStringList &TContabilizacaoMGR::ColunasOrigemConsulta()
{
    static const QStringList colunas{QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVELAN"),
                                     QStringLiteral("BDORDEMPAR"), QStringLiteral("BDSEQ")};
    return colunas;
}

const QString &TContabilizacaoMGR::ClasseTelaConsulta()
{
    static const QString classe = QStringLiteral("TfrConsultaContabilizacao");
    return classe;
}

TSqlContabilizacao TContabilizacaoMGR::GetSqlConsultaContabilizacao(const QList<TOrigemContabilizacao> &origens,
                                                                     int empresa)
{
    if (origens.isEmpty())
        throw EDataSet(QStringLiteral("Nenhuma origem informada para a consulta de contabilização."));
    static const QRegularExpression nomeSimples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,30}$"));

    TSqlContabilizacao r;
    r.params << empresa;
    QStringList selects;
    for (const TOrigemContabilizacao &o : origens) {
        const QString tabela = o.tabela.trimmed().toUpper();
        if (!TabelasOrigemConsulta().contains(tabela))
            throw EDataSet(QStringLiteral("Tabela de origem não permitida na consulta de contabilização: %1.")
                               .arg(o.tabela));
        const QString alias = o.alias.isEmpty() ? tabela : o.alias.trimmed().toUpper();
        if (!nomeSimples.match(alias).hasMatch())
            throw EDataSet(QStringLiteral("Apelido inválido na consulta de contabilização: %1.").arg(o.alias));

        // The company is always a condition: a link of another company with
        // the same entry key must never show here.
        QString sel = QStringLiteral("SELECT %1.BDCHAVE FROM %2 %1 WHERE %1.BDCODEMP = ? AND %1.BDCHAVE IS NOT NULL")
                          .arg(alias, tabela);
        r.params << empresa;
        for (const auto &f : o.filtros) {
            QString coluna = f.first.trimmed().toUpper();
            // "PGTO.BDCHAVELAN" is accepted when it names this origin's alias.
            if (coluna.startsWith(alias + QLatin1Char('.')))
                coluna = coluna.mid(alias.size() + 1);
            if (!ColunasOrigemConsulta().contains(coluna))
                throw EDataSet(QStringLiteral("Coluna não permitida na consulta de contabilização: %1.").arg(f.first));
            sel += QStringLiteral(" AND %1.%2 = ?").arg(alias, coluna);
            r.params << f.second;
        }
        selects << sel;
    }
    r.sql = QStringLiteral("SELECT L.BDCODEMP, L.BDCHAVE, L.BDDATA, L.BDDEBITO, L.BDCREDITO, L.BDVALOR, L.BDCODTPHI, "
                           "L.BDCOMPL, L.BDTIPOLAN, L.BDCONTABILIZACAO, L.BDCODTERCEIROD, L.BDCODTERCEIROC "
                           "FROM ZORV_EMPRESAS_TLAN L WHERE L.BDCODEMP = ? AND L.BDCHAVE IN (") +
            selects.join(QStringLiteral(" UNION ")) + QStringLiteral(") ORDER BY L.BDDATA, L.BDCHAVE");
    return r;
}

bool TContabilizacaoMGR::TemContabilizacao(Connection &c, const QList<TOrigemContabilizacao> &origens, int empresa)
{
    const TSqlContabilizacao s = GetSqlConsultaContabilizacao(origens, empresa);
    QSqlQuery q = Sql::query(c, s.sql, s.params);
    return q.next();
}

QObject *TContabilizacaoMGR::pAbreConsultaContabilizacaoSQL(QObject *owner, const QList<TOrigemContabilizacao> &origens,
                                                            int empresa)
{
    // The SQL is checked here, before any screen opens: a bad origin is the
    // caller's fault and must not reach the user as an empty inquiry.
    GetSqlConsultaContabilizacao(origens, empresa);
    TListaObj params;
    params.AddInteger(empresa);
    params.AddNew<TOrigensContabilizacao>(origens);
    return AbreTelaPorNome(ClasseTelaConsulta(), owner, params);
}

} // namespace zorv
