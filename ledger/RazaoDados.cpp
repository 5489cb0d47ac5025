/*
 * Reads the database for the ledger screens and words the paragraph of the book's terms. The
 * look-ups return plain lists or values, while the carrega functions leave their rows in the
 * manager they are given, for the caller to search. For a term, dadosTermoRazao gathers the
 * company and its signers into one struct, and textoTermoRazao turns that struct and the options
 * into a sentence without touching the database. Values that come from callers are bound to
 * placeholders, never written into the SQL text.
 */
#include "ledger/RazaoDados.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"

#include <QSqlQuery>

#include <algorithm>
#include <QStringList>

namespace zorv {

QList<ModeloTermoRazao> modelosTermoRazao(Connection &c)
{
    QList<ModeloTermoRazao> modelos;
    // The query joins both tables, so both are tested first; naming a table that is not installed
    // would make the statement fail instead of giving an empty list.
    if (!tableExists(c, QStringLiteral("TMODELO_REL")) || !tableExists(c, QStringLiteral("TREPOSITORIO")))
        return modelos;
    // RETORNO puts the model key before the repository code: key 12 in repository 3 gives "12.3".
    // Without an ORDER BY the models come in whatever order the database returns them.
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
    // MAX over no rows still yields one row holding NULL, which toInt turns into the 0 promised
    // for a chart without accounts.
    return Sql::scalar(c, QStringLiteral("SELECT MAX(BDNIVEL) FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"), {plano}).toInt();
}

std::optional<int> paisParticipante(Connection &c, int participante)
{
    const QVariant pais =
        Sql::scalar(c, QStringLiteral("SELECT BDCODPAIS FROM TTERCEIRO WHERE BDCODTER = ?"), {participante});
    // NULL is tested before the conversion because toInt would make it 0, which a caller could not
    // tell from a stored country code.
    if (pais.isNull())
        return std::nullopt;
    return pais.toInt();
}

bool faixaTemContaComParticipante(Connection &c, int plano, const QString &classificacaoInicial,
                                  const QString &classificacaoFinal)
{
    // BETWEEN compares the long codes as text, so "1.10" falls before "1.2". The first match is
    // enough to answer, hence LIMIT 1. With the bounds reversed no row matches and the answer is
    // false.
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

// Turns the company list into bound integers, then loads the splits through one placeholder per
// company. On false the manager has not been called, so it keeps whatever it held before.
bool carregaLancamentosCC100(TDAOFactory &mgr, const QString &empresas, const QDate &inicio, const QDate &fim)
{
    // Each company goes as a bound value.
    QVariantList codigos;
    for (const QString &e : empresas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // A piece counts only when the whole of it is a number: "1, x,4" gives 1 and 4. Blanks
        // around a code are accepted, and a repeated code only repeats a value inside IN.
        const int codigo = e.trimmed().toInt(&ok);
        if (ok)
            codigos << codigo;
    }
    // An empty IN () is not valid SQL, so the function leaves before the statement is built.
    if (codigos.isEmpty())
        return false;
    const QString lista = Sql::marcadores(int(codigos.size()));
    // The list of placeholders appears twice, so the codes are bound twice, after the two dates
    // and in the order of the text. Companies 1 and 4 give six values: start, end, 1, 4, 1, 4. A
    // percentage of 0 counts as the whole side, like 100 or NULL.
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

namespace zorv {

// Fills the struct from up to three reads that do not depend on each other. A company, partner or
// accountant that is not found leaves its fields empty, and textoTermoRazao drops most of the
// clauses whose field is empty.
DadosTermoRazao dadosTermoRazao(Connection &c, int empresa, int socio, int contador)
{
    DadosTermoRazao d;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDNOMEMP, BDCNPJEMP, BDORGAOEMP, BDDESCCARTEMP, BDENDEMP, BDNOMCID, "
                                            "BDSIGLAUF, BDDATAINIATIVEMP FROM TEMPRESAS WHERE BDCODEMP = ?"),
                             {empresa});
    if (q.next()) {
        d.nome = q.value(0).toString().trimmed();
        d.cnpj = q.value(1).toString().trimmed();
        d.orgao = q.value(2).toString().trimmed();
        d.registro = q.value(3).toString().trimmed();
        d.endereco = q.value(4).toString().trimmed();
        d.cidade = q.value(5).toString().trimmed();
        d.uf = q.value(6).toString().trimmed();
        d.inicioAtividades = q.value(7).toDate();
    }
    // A code of 0 or less means that no partner signs, and then the registers are not even looked
    // for. The partner has one row per reference, so the descending order with LIMIT 1 takes the
    // most recent name.
    if (socio > 0 && tableExists(c, QStringLiteral("EMPRESAS_TSOC_REF")) && tableExists(c, QStringLiteral("EMPRESAS_TSOC"))) {
        // The name is kept per month; the CPF or CNPJ on the partner itself.
        QSqlQuery s = Sql::query(c,
                                 QStringLiteral("SELECT R.BDNOMSOC, S.BDCGCCEISOC FROM EMPRESAS_TSOC_REF R "
                                                "JOIN EMPRESAS_TSOC S ON S.BDCODEMP = R.BDCODEMP AND S.BDCODSOC = R.BDCODSOC "
                                                "WHERE R.BDCODEMP = ? AND R.BDCODSOC = ? ORDER BY R.BDREFSOC DESC LIMIT 1"),
                                 {empresa, socio});
        if (s.next()) {
            d.socio = s.value(0).toString().trimmed();
            d.socioDocumento = s.value(1).toString().trimmed();
        }
    }
    if (contador > 0 && tableExists(c, QStringLiteral("TCONTADOR_PADRAO"))) {
        QSqlQuery s = Sql::query(c, QStringLiteral("SELECT BDNOMECONT, BDCRCCONT FROM TCONTADOR_PADRAO WHERE BDCODCONT = ?"),
                                 {contador});
        if (s.next()) {
            d.contador = s.value(0).toString().trimmed();
            d.contadorCRC = s.value(1).toString().trimmed();
        }
    }
    return d;
}

// Builds one sentence by adding clauses in a fixed order, each starting with its own comma, so
// that a clause can be left out without disturbing the others.
QString textoTermoRazao(const DadosTermoRazao &d, const OpcoesTermoRazao &o)
{
    const auto data = [](const QDate &dt) { return dt.toString(QStringLiteral("dd/MM/yyyy")); };
    // Both ends count: pages 1 to 50 give 50. A last page before the first, such as 10 to 9, gives
    // 0 and never a negative number.
    const int quantidade = std::max(0, o.ultima - o.primeira + 1);
    const QString unidade = o.folhas ? QStringLiteral("folhas") : QStringLiteral("páginas");
    // Each arg call fills the lowest placeholder left. The company name goes in last, so a percent
    // sign followed by a digit inside it is not taken for a placeholder by a later call.
    QString t = QStringLiteral("Contém este livro %1 %2 numeradas eletronicamente de %3 a %4, que %5 de Livro Razão "
                               "número %6 da empresa %7")
                    .arg(quantidade)
                    .arg(unidade)
                    .arg(o.primeira)
                    .arg(o.ultima)
                    .arg(o.abertura ? QStringLiteral("servirá") : QStringLiteral("serviu"))
                    .arg(o.livro)
                    .arg(d.nome.isEmpty() ? QStringLiteral("-") : d.nome);
    if (!d.cnpj.isEmpty())
        t += QStringLiteral(", inscrita no CNPJ sob o número ") + d.cnpj;
    // The registration number is printed only behind the office that issued it; without an office
    // it is dropped.
    if (!d.orgao.isEmpty()) {
        t += QStringLiteral(", registrada no(a) ") + d.orgao;
        if (!d.registro.isEmpty())
            t += QStringLiteral(" sob o número ") + d.registro;
    }
    if (d.inicioAtividades.isValid())
        t += (o.constituicao ? QStringLiteral(", constituída em ") : QStringLiteral(", com início das atividades em ")) +
             data(d.inicioAtividades);
    // The city depends on the address and the state on the city, so neither is ever printed alone.
    if (!o.semEndereco && !d.endereco.isEmpty()) {
        t += QStringLiteral(", estabelecida em ") + d.endereco;
        if (!d.cidade.isEmpty())
            t += QStringLiteral(", ") + d.cidade + (d.uf.isEmpty() ? QString() : QStringLiteral("/") + d.uf);
    }
    t += QStringLiteral(", referente ao período de %1 a %2").arg(data(o.inicio), data(o.fim));
    if (!o.abertura && o.encerramentoExercicio.isValid())
        t += QStringLiteral(", com encerramento do exercício social em ") + data(o.encerramentoExercicio);
    return t + QLatin1Char('.');
}

} // namespace zorv
