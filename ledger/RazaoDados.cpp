#include "ledger/RazaoDados.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

namespace zorv {

LivroRazao LivrosRazao::Livro(int empresa, int numero) const
{
    LivroRazao l;
    l.numero = numero;
    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT BDULTPAGINA, BDULTREF FROM ZORV_LIVROS_RAZAO WHERE BDCODEMP = ? "
                                            "AND BDTIPOLIVRO = ? AND BDNUMLIVRO = ?"),
                             {empresa, kTipoRazao, numero});
    if (q.next()) {
        l.ultimaPagina = q.value(0).toInt();
        l.ultimaReferencia = q.value(1).toInt();
    }
    return l;
}

LivroRazao LivrosRazao::Atual(int empresa) const
{
    const QVariant maior = Sql::scalar(
        m_c, QStringLiteral("SELECT MAX(BDNUMLIVRO) FROM ZORV_LIVROS_RAZAO WHERE BDCODEMP = ? AND BDTIPOLIVRO = ?"),
        {empresa, kTipoRazao});
    const int numero = maior.isNull() ? 0 : maior.toInt();
    return Livro(empresa, numero > 0 ? numero : 1);
}

void LivrosRazao::RegistraImpressao(int empresa, int numero, int referencia, int primeiraPagina, int ultimaPagina,
                                    int contabilizacao)
{
    const QVariant agora = Dialect::timestampValue(QDateTime::currentDateTime());
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    Transaction tx(m_c);
    Sql::exec(m_c,
              QStringLiteral("INSERT INTO ZORV_LIVROS_RAZAO_IMPRESSOES (BDCODEMP, BDTIPOLIVRO, BDNUMLIVRO, BDPAGINICIAL, "
                             "BDPAGFINAL, BDREF, BDCONTABILIZACAO, BDDATAIMPRESSAO, BDCODUSU) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (BDCODEMP, BDTIPOLIVRO, BDNUMLIVRO, BDPAGINICIAL) DO UPDATE SET "
                             "BDPAGFINAL = excluded.BDPAGFINAL, BDREF = excluded.BDREF, "
                             "BDCONTABILIZACAO = excluded.BDCONTABILIZACAO, BDDATAIMPRESSAO = excluded.BDDATAIMPRESSAO, "
                             "BDCODUSU = excluded.BDCODUSU"),
              {empresa, kTipoRazao, numero, primeiraPagina, ultimaPagina, referencia, contabilizacao, agora, usuario});
    Sql::exec(m_c,
              QStringLiteral("INSERT INTO ZORV_LIVROS_RAZAO (BDCODEMP, BDTIPOLIVRO, BDNUMLIVRO, BDULTREF, BDULTPAGINA, "
                             "BDDATAALTERACAO, BDCODUSU) VALUES (?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (BDCODEMP, BDTIPOLIVRO, BDNUMLIVRO) DO UPDATE SET "
                             "BDULTREF = CASE WHEN excluded.BDULTREF > ZORV_LIVROS_RAZAO.BDULTREF "
                             "THEN excluded.BDULTREF ELSE ZORV_LIVROS_RAZAO.BDULTREF END, "
                             "BDULTPAGINA = CASE WHEN excluded.BDULTPAGINA > ZORV_LIVROS_RAZAO.BDULTPAGINA "
                             "THEN excluded.BDULTPAGINA ELSE ZORV_LIVROS_RAZAO.BDULTPAGINA END, "
                             "BDDATAALTERACAO = excluded.BDDATAALTERACAO, BDCODUSU = excluded.BDCODUSU"),
              {empresa, kTipoRazao, numero, referencia, ultimaPagina, agora, usuario});
    tx.commit();
}

QList<ModeloTermoRazao> modelosTermoRazao(Connection &c)
{
    QList<ModeloTermoRazao> modelos;
    if (!tableExists(c, QStringLiteral("TMODELO_REL")) || !tableExists(c, QStringLiteral("TREPOSITORIO")))
        return modelos;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT REP.BDDESCREP || ' - ' || REL.BDNOMEMOD AS BDNOMEMOD, "
                                               "REL.BDCHAVE || '.' || REL.BDCODREP AS RETORNO FROM TMODELO_REL REL "
                                               "INNER JOIN TREPOSITORIO REP ON (REP.BDCODREP = REL.BDCODREP) "
                                               "WHERE REP.BDTIPREP = 3"));
    while (q.next())
        modelos.append({q.value(0).toString(), q.value(1).toString()});
    return modelos;
}

QList<TipoLancamentoPadrao> tiposLancamentoPadrao(Connection &c)
{
    QList<TipoLancamentoPadrao> tipos;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTIPO, BDDESCRICAO FROM TIPOS_LANCAMENTOS_PADRAO ORDER BY BDCODTIPO"));
    while (q.next())
        tipos.append({q.value(0).toInt(), q.value(1).toString()});
    return tipos;
}

int nivelMaximoContas(Connection &c, int plano)
{
    return Sql::scalar(c, QStringLiteral("SELECT MAX(BDNIVEL) FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"), {plano}).toInt();
}

std::optional<int> paisParticipante(Connection &c, int participante)
{
    const QVariant pais =
        Sql::scalar(c, QStringLiteral("SELECT BDCODPAIS FROM TTERCEIRO WHERE BDCODTER = ?"), {participante});
    if (pais.isNull())
        return std::nullopt;
    return pais.toInt();
}

bool faixaTemContaComParticipante(Connection &c, int plano, const QString &classificacaoInicial,
                                  const QString &classificacaoFinal)
{
    return !Sql::scalar(c,
                        QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCTALON BETWEEN ? "
                                       "AND ? AND BDPARTICIPANTE = 1 LIMIT 1"),
                        {plano, classificacaoInicial, classificacaoFinal})
                .isNull();
}

QList<ImovelRural> imoveisRurais(Connection &c, int empresa)
{
    QList<ImovelRural> imoveis;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODIMOVRUR, BDNOMIMOVRUR FROM EMPRESAS_TIMOVRUR WHERE BDCODEMP = ? "
                                            "ORDER BY BDCODIMOVRUR"),
                             {empresa});
    while (q.next())
        imoveis.append({q.value(0).toInt(), q.value(1).toString()});
    return imoveis;
}

void carregaContasDoPlano(TDAOFactory &mgr, int plano)
{
    mgr.CommandText(QStringLiteral("SELECT * FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"), eaNone, false, {plano});
}

bool carregaLancamentosCC100(TDAOFactory &mgr, const QString &empresas, const QDate &inicio, const QDate &fim)
{
    // Each company goes as a bound value.
    QVariantList codigos;
    for (const QString &e : empresas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int codigo = e.trimmed().toInt(&ok);
        if (ok)
            codigos << codigo;
    }
    if (codigos.isEmpty())
        return false;
    const QString lista = Sql::marcadores(int(codigos.size()));
    mgr.CommandText(
        QStringLiteral("SELECT CC.BDCODEMP, CC.BDCHAVE, CC.BDDEBCRE, CC.BDCODTPCC FROM ZORV_EMPRESAS_TLCC CC "
                       "INNER JOIN ZORV_EMPRESAS_TLAN LAN ON (LAN.BDCHAVE = CC.BDCHAVE AND LAN.BDCODEMP = CC.BDCODEMP) "
                       "WHERE LAN.BDDATA BETWEEN ? AND ? AND CC.BDCODEMP IN (%1) AND LAN.BDCODEMP IN (%1) "
                       "AND (CC.BDPERCENTUAL = 100 OR CC.BDPERCENTUAL IS NULL OR CC.BDPERCENTUAL = 0) "
                       "ORDER BY CC.BDCHAVE DESC")
            .arg(lista),
        eaNone, false, QVariantList{inicio, fim} + codigos + codigos);
    return true;
}

void carregaCentrosCusto(TDAOFactory &mgr, int planoCentros)
{
    mgr.CommandText(QStringLiteral("SELECT BDCODTPCC, BDCTALON FROM CENTROS_TPCC WHERE BDCODCENTRO = ?"), eaNone, false,
                    {planoCentros});
}

} // namespace zorv
