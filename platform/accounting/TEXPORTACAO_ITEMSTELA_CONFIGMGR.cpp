/*
 * Keeps the control values of export screens in two tables: one set of rows per export sequence,
 * and one default set per company and screen. Small helpers turn company, screen and sequence into
 * a scope, and ConfigTelaDados reads or writes the rows of that scope. An export first takes a
 * number from GetChaveServidor and then saves under it; the readers later find it by that number,
 * or as the latest with 0. Both full saves delete the old rows and write the new ones in a single
 * transaction.
 */
#include "platform/accounting/TEXPORTACAO_ITEMSTELA_CONFIGMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Passes the sequence on unchecked: the readers may ask for 0, the latest export, while the
// writers check theirs beforehand.
TEscopoConfigTela escopoExportacao(Connection &c, int empresa, const QString &tela, int sequencia)
{
    TPedidoEscopoConfigTela p;
    p.tipo = tscExportacao;
    p.tela = tela;
    p.empresa = empresa;
    p.sequencia = sequencia;
    return ConfigTelaDados::Escopo(c, p, false);
}

TEscopoConfigTela escopoPadraoExportacao(Connection &c, int empresa, const QString &tela)
{
    TPedidoEscopoConfigTela p;
    p.tipo = tscConfigPadrao;
    p.tela = tela;
    p.empresa = empresa;
    p.padraoExportacao = true;
    return ConfigTelaDados::Escopo(c, p, true);
}

// For the readers 0 means the latest export, so it can't name one to write to. 1 passes; 0 and -1
// raise.
void confereSequenciaExportacao(int sequencia)
{
    if (sequencia <= 0)
        throw EDatabase(QStringLiteral("Sequência de exportação inválida: %1.").arg(sequencia));
}

} // namespace

int TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(Connection &c, int empresa, const QString &tela)
{
    TPedidoEscopoConfigTela p;
    p.tipo = tscExportacao;
    p.tela = tela;
    p.empresa = empresa;
    // Escopo hands the new number back through the pointer. If it were left at 0, Salvar and
    // AddValor would refuse it.
    int sequencia = 0;
    ConfigTelaDados::Escopo(c, p, true, &sequencia);
    return sequencia;
}

void TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(Connection &c, int empresa, const QString &tela, int sequencia,
                                             const std::vector<TLinhaConfigTela> &linhas)
{
    // Checked before the transaction opens, so a bad number deletes nothing.
    confereSequenciaExportacao(sequencia);
    Transaction tx(c);
    // Clears components that are absent from the new list: with A and B stored and only A in
    // linhas, B must not survive the save.
    Sql::exec(c,
              QStringLiteral("DELETE FROM TEXPORTACAO_ITEMSTELA_CONFIG WHERE BDCODEMP = ? AND BDTELA = ? AND "
                             "BDSEQUENCIA = ?"),
              {empresa, tela, sequencia});
    ConfigTelaDados::Gravar(c, escopoExportacao(c, empresa, tela, sequencia), linhas);
    tx.commit();
}

void TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(Connection &c, int empresa, const QString &tela, int sequencia,
                                               const QString &nome, const QString &valor)
{
    confereSequenciaExportacao(sequencia);
    // Nothing is deleted beforehand, so the values of the export's other components stay.
    ConfigTelaDados::Gravar(c, escopoExportacao(c, empresa, tela, sequencia), {{nome, 0, valor}});
}

std::vector<TLinhaConfigTela> TEXPORTACAO_ITEMSTELA_CONFIGMGR::Carregar(Connection &c, int empresa, const QString &tela,
                                                                        int sequencia)
{
    const TEscopoConfigTela e = escopoExportacao(c, empresa, tela, sequencia);
    // The third scope value is the sequence after 0 has been resolved to the latest. Still not
    // above 0, it means the screen has no export to read.
    if (e.valores.value(2).toInt() <= 0)
        return {};
    return ConfigTelaDados::Ler(c, e);
}

QString TEXPORTACAO_ITEMSTELA_CONFIGMGR::Valor(Connection &c, int empresa, const QString &tela, int sequencia,
                                               const QString &nome, const QString &padrao)
{
    const TEscopoConfigTela e = escopoExportacao(c, empresa, tela, sequencia);
    if (e.valores.value(2).toInt() <= 0)
        return padrao;
    const std::vector<TLinhaConfigTela> linhas = ConfigTelaDados::Ler(c, e, {nome});
    // The test is on rows, not on the text: a component saved with an empty value gives that empty
    // value, not padrao. For a control with several values only the first row read counts.
    return linhas.empty() ? padrao : linhas.front().valor;
}

std::vector<int> TEXPORTACAO_ITEMSTELA_CONFIGMGR::Sequencias(Connection &c, int empresa, const QString &tela)
{
    std::vector<int> out;
    // An export has one row per component and index, hence DISTINCT. A sequence that was reserved
    // but has no rows does not appear.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT DISTINCT BDSEQUENCIA FROM TEXPORTACAO_ITEMSTELA_CONFIG WHERE "
                                            "BDCODEMP = ? AND BDTELA = ? ORDER BY BDSEQUENCIA DESC"),
                             {empresa, tela});
    while (q.next())
        out.push_back(q.value(0).toInt());
    return out;
}

bool TEXPORTACAO_ITEMSTELA_CONFIGMGR::TemConfiguracaoPadrao(Connection &c, int empresa, const QString &tela)
{
    // BDCODEMP is matched by the WHERE clause and so can't be null in a row found; one row is
    // enough to answer.
    return !Sql::scalar(c,
                        QStringLiteral("SELECT BDCODEMP FROM TEMPRESA_ITENSEXP_CONFIG WHERE BDCODEMP = ? AND BDTELA = ? "
                                       "LIMIT 1"),
                        {empresa, tela})
                .isNull();
}

void TEXPORTACAO_ITEMSTELA_CONFIGMGR::SalvarPadrao(Connection &c, int empresa, const QString &tela,
                                                   const std::vector<TLinhaConfigTela> &linhas)
{
    Transaction tx(c);
    // With an empty linhas this delete is the whole effect, and TemConfiguracaoPadrao answers
    // false afterwards.
    Sql::exec(c, QStringLiteral("DELETE FROM TEMPRESA_ITENSEXP_CONFIG WHERE BDCODEMP = ? AND BDTELA = ?"), {empresa, tela});
    ConfigTelaDados::Gravar(c, escopoPadraoExportacao(c, empresa, tela), linhas);
    tx.commit();
}

std::vector<TEXPORTACAO_ITEMSTELA_CONFIGMGR::LinhaPadrao>
TEXPORTACAO_ITEMSTELA_CONFIGMGR::CarregarPadrao(Connection &c, int empresa, const QString &tela)
{
    QString sql = QStringLiteral("SELECT BDTELA, BDCOMPNAME, BDCOMPINDEX, BDCOMPVALUE FROM TEMPRESA_ITENSEXP_CONFIG "
                                 "WHERE BDCODEMP = ?");
    QVariantList params{empresa};
    // The condition and its parameter are added together, so placeholders and bound values stay
    // equal in number.
    if (!tela.isEmpty()) {
        sql += QStringLiteral(" AND BDTELA = ?");
        params << tela;
    }
    // Screen comes first in the order, so when all screens are read the rows of each one stay
    // together.
    sql += QStringLiteral(" ORDER BY BDTELA, BDCOMPNAME, BDCOMPINDEX");
    std::vector<LinhaPadrao> out;
    QSqlQuery q = Sql::query(c, sql, params);
    while (q.next())
        out.push_back({q.value(0).toString(), {q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()}});
    return out;
}

} // namespace zorv
