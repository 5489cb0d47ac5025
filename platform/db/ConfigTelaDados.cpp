#include "platform/db/ConfigTelaDados.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

const QString kConfigUsuario = QStringLiteral("TSCREENUSERCONFIG");
const QString kConfigExportacao = QStringLiteral("TEXPORTACAO_ITEMSTELA_CONFIG");
const QString kConfigPadraoRel = QStringLiteral("TEMPRESA_ITENSREL_CONFIG");
const QString kConfigPadraoExp = QStringLiteral("TEMPRESA_ITENSEXP_CONFIG");

// A scope built elsewhere than Escopo() never reaches a statement.
void confereEscopoConfig(const TEscopoConfigTela &e)
{
    static const QStringList tabelas{kConfigUsuario, kConfigExportacao, kConfigPadraoRel, kConfigPadraoExp};
    static const QStringList colunas{QStringLiteral("BDTIPO"), QStringLiteral("BDCODUSU"), QStringLiteral("BDCODEMP"),
                                     QStringLiteral("BDSEQUENCIA"), QStringLiteral("BDTELA")};
    if (!tabelas.contains(e.tabela))
        throw EDatabase(QStringLiteral("Tabela de configurações de tela desconhecida: %1").arg(e.tabela));
    for (const QString &coluna : e.colunas)
        if (!colunas.contains(coluna))
            throw EDatabase(QStringLiteral("Coluna de configurações de tela desconhecida: %1").arg(coluna));
    if (e.colunas.isEmpty() || e.colunas.size() != e.valores.size())
        throw EDatabase("Escopo de configurações de tela incompleto.");
}

QString ondeConfig(const QStringList &colunas)
{
    return colunas.join(QStringLiteral(" = ? AND ")) + QStringLiteral(" = ?");
}

} // namespace

int ConfigTelaDados::UltimaSequenciaExportacao(Connection &c, int empresa, const QString &tela)
{
    return Sql::scalar(c,
                       QStringLiteral("SELECT MAX(BDSEQUENCIA) FROM TEXPORTACAO_ITEMSTELA_CONFIG"
                                      " WHERE BDCODEMP = ? AND BDTELA = ?"),
                       {empresa, tela})
        .toInt();
}

TEscopoConfigTela ConfigTelaDados::Escopo(Connection &c, const TPedidoEscopoConfigTela &p, bool paraGravar,
                                          int *sequenciaReservada)
{
    const QStringList usuario{QStringLiteral("BDTIPO"), QStringLiteral("BDCODUSU"), QStringLiteral("BDCODEMP"),
                              QStringLiteral("BDSEQUENCIA"), QStringLiteral("BDTELA")};
    switch (p.tipo) {
    case tscSequenciaRelTela:
        return {kConfigUsuario, usuario, {int(tscSequenciaRelTela), 0, p.empresa, p.sequencia, p.tela}};
    case tscExportacao: {
        int sequencia = p.sequencia;
        if (sequencia <= 0) {
            if (paraGravar) {
                // Numbers never handed out before, even after rows came from elsewhere.
                KeyService::ensureAbove(c, p.empresa, kConfigExportacao,
                                        Sql::scalar(c,
                                                    QStringLiteral("SELECT MAX(BDSEQUENCIA) FROM "
                                                                   "TEXPORTACAO_ITEMSTELA_CONFIG WHERE BDCODEMP = ?"),
                                                    {p.empresa})
                                            .toLongLong());
                sequencia = int(KeyService::reserve(c, p.empresa, kConfigExportacao));
                if (sequenciaReservada)
                    *sequenciaReservada = sequencia;
            } else {
                sequencia = UltimaSequenciaExportacao(c, p.empresa, p.tela);
            }
        }
        return {kConfigExportacao,
                {QStringLiteral("BDCODEMP"), QStringLiteral("BDTELA"), QStringLiteral("BDSEQUENCIA")},
                {p.empresa, p.tela, sequencia}};
    }
    case tscConfigPadrao:
        return {p.padraoExportacao ? kConfigPadraoExp : kConfigPadraoRel,
                {QStringLiteral("BDCODEMP"), QStringLiteral("BDTELA")},
                {p.empresa, p.tela}};
    default:
        return {kConfigUsuario, usuario, {int(tscUser), p.usuario, 0, 0, p.tela}};
    }
}

std::vector<TLinhaConfigTela> ConfigTelaDados::Ler(Connection &c, const TEscopoConfigTela &e, const QStringList &nomes)
{
    confereEscopoConfig(e);
    QString sql =
        QStringLiteral("SELECT BDCOMPNAME, BDCOMPINDEX, BDCOMPVALUE FROM %1 WHERE %2").arg(e.tabela, ondeConfig(e.colunas));
    QVariantList params = e.valores;
    if (!nomes.isEmpty()) {
        sql += QStringLiteral(" AND BDCOMPNAME IN (%1)").arg(Sql::marcadores(nomes.size()));
        for (const QString &nome : nomes)
            params << nome;
    }
    sql += QStringLiteral(" ORDER BY BDCOMPNAME, BDCOMPINDEX");
    std::vector<TLinhaConfigTela> out;
    QSqlQuery q = Sql::query(c, sql, params);
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString()});
    return out;
}

void ConfigTelaDados::Gravar(Connection &c, const TEscopoConfigTela &e, const std::vector<TLinhaConfigTela> &linhas)
{
    confereEscopoConfig(e);
    QStringList colunas = e.colunas;
    colunas << QStringLiteral("BDCOMPNAME") << QStringLiteral("BDCOMPINDEX");
    const QStringList chaves = colunas;
    colunas << QStringLiteral("BDCOMPVALUE");
    Sql::Statement upsert(c, Dialect::upsert(e.tabela, colunas, chaves));
    for (const TLinhaConfigTela &l : linhas) {
        QVariantList params = e.valores;
        params << l.nome << l.indice << l.valor;
        upsert.exec(params);
    }
}

void ConfigTelaDados::Apagar(Connection &c, const TEscopoConfigTela &e, const QString &nome)
{
    confereEscopoConfig(e);
    QVariantList params = e.valores;
    params << nome;
    Sql::exec(c, QStringLiteral("DELETE FROM %1 WHERE %2 AND BDCOMPNAME = ?").arg(e.tabela, ondeConfig(e.colunas)), params);
}

} // namespace zorv
