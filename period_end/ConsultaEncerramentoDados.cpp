/*
 * Decides how closings are listed and whether one may be undone. The statement builders run
 * nothing: they keep body, order and bound values apart in a TComandoSql, so a body can be wrapped
 * in a count before it is used. ContasDoEncerramento relies on this to choose an account list that
 * has rows. TExclusaoEncerramento checks one row at a time and carries the SPED answer, the
 * authorisation and the audit lines from row to row until Reinicia is called. The export test and
 * the identification come in as callbacks.
 */
#include "period_end/ConsultaEncerramentoDados.h"

#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"

#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TFiltroConsulta.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/services/Dialogs.h"

#include <QPointer>

namespace zorv {

namespace {

// "BDCODEMP IN (?, ?)" for the companies, their codes appended to params;
// a condition that holds for no row when there is none.
QString condicaoEmpresasEncerramento(const QString &coluna, const QList<int> &empresas, QVariantList &params)
{
    // An empty IN () is not standard SQL. This condition keeps the statement valid, and since it
    // has no mark, nothing is added to params.
    if (empresas.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList marcas;
    for (int e : empresas) {
        marcas << QStringLiteral("?");
        params << e;
    }
    return coluna + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The period and book conditions of the overview, over the alias enc.
QString condicaoFiltroEncerramento(const TFiltroConsulta &filtro, QVariantList &params)
{
    // The closing must lie wholly inside the filter's period. With a filter from 1 February to 31
    // December, a closing from 1 January to 31 March is left out, although the two overlap.
    QString sql = QStringLiteral(" AND enc.BDDATAINIZER >= ? AND enc.BDDATAFIMZER <= ?");
    params << Dialect::dateValue(filtro.DatIni) << Dialect::dateValue(filtro.DatFin);
    // Zero or less means no book condition. A positive value matches that stored value alone, so a
    // filter of 1 does not bring in the rows that read "Ambas".
    if (filtro.Contabilizacao > 0) {
        sql += QStringLiteral(" AND enc.BDCONTABILIZACAO = ?");
        params << filtro.Contabilizacao;
    }
    return sql;
}

// The body becomes a derived table, which is why the order is left out: some databases reject
// ORDER BY there. The wrapper adds no marks, so the values bind unchanged.
bool comandoTemLinhas(Connection &c, const TComandoSql &comando)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM (") + comando.corpo + QStringLiteral(") q"),
                       comando.params)
               .toLongLong() > 0;
}

} // namespace

QString TConsultaEncerramentoDados::TextoContabilizacao(const QVariant &valor)
{
    // Null or non-numeric text fails the conversion or gives 0, and so ends at "Ambas" as well.
    bool ok = false;
    const int v = valor.toInt(&ok);
    if (ok && v == 1)
        return QStringLiteral("Fiscal");
    if (ok && v == 2)
        return QStringLiteral("Societária");
    return QStringLiteral("Ambas");
}

QString TConsultaEncerramentoDados::TextoSimNao(const QVariant &valor)
{
    // Anything but a boolean is compared as text, so " true " gives "Sim" while a numeric 1
    // becomes "1" and gives "Não".
    const bool sim = valor.typeId() == QMetaType::Bool ? valor.toBool()
                                                      : valor.toString().trimmed().compare(QLatin1String("TRUE"),
                                                                                           Qt::CaseInsensitive) == 0;
    return sim ? QStringLiteral("Sim") : QStringLiteral("Não");
}

bool TConsultaEncerramentoDados::ColunaSimNao(const QString &coluna)
{
    const QString c = coluna.toUpper();
    return c == QLatin1String("BDCP") || c == QLatin1String("BDTRANSPL") || c == QLatin1String("BDCONSMATRIZ");
}

TComandoSql TConsultaEncerramentoDados::SqlContasEncerramento(int empresa, qint64 chave, int plano)
{
    TComandoSql c;
    // The LEFT JOIN keeps an account that the chart no longer has; it is listed with a null number
    // and name instead of vanishing.
    c.corpo = QStringLiteral("SELECT ct.BDCTAENC, pla.BDCTALON, pla.BDNOMCTA FROM ZORV_TENCEXE_CONTAS ct "
                             "LEFT JOIN PLANOS_TPLA pla ON pla.BDCODPLAPADRAO = ct.BDCODPLAPADRAO "
                             "AND pla.BDCODTPLA = ct.BDCTAENC "
                             "WHERE ct.BDCODEMP = ? AND ct.BDCHAVEZER = ? AND ct.BDCODPLAPADRAO = ?");
    c.ordem = QStringLiteral(" ORDER BY pla.BDCTALON, ct.BDCTAENC");
    c.params = {empresa, chave, plano};
    return c;
}

TComandoSql TConsultaEncerramentoDados::SqlContasPreparacao(int planoOnline, int plano, int tipo, qint64 chavePreparacao)
{
    TComandoSql c;
    c.corpo = QStringLiteral("SELECT ct.BDCTAENC, pla.BDCTALON, pla.BDNOMCTA FROM ZORV_TENCEXE_PREP_CONTAS_PPLT ct "
                             "LEFT JOIN PLANOS_TPLA pla ON pla.BDCODPLAPADRAO = ct.BDCODPLAPADRAO "
                             "AND pla.BDCODTPLA = ct.BDCTAENC "
                             "WHERE ct.BDCODPLANOONLINE = ? AND ct.BDCODPLAPADRAO = ? AND ct.BDTIPO = ? "
                             "AND ct.BDCHAVEZER = ?");
    c.ordem = QStringLiteral(" ORDER BY pla.BDCTALON, ct.BDCTAENC");
    c.params = {planoOnline, plano, tipo, chavePreparacao};
    return c;
}

TComandoSql TConsultaEncerramentoDados::SqlLancamentosEncerramento(int empresa, qint64 chave)
{
    // Closing keys are unique across companies; the company keeps the
    // search on the entries table's company index all the same.
    Q_UNUSED(empresa);
    TComandoSql c;
    c.corpo = QStringLiteral("SELECT BDCHAVE, BDDATA, BDCODHIST AS BDPLANOHIST, BDCODTPHI, "
                             "BDCODPLAPADRAO AS BDPLANOCONTA, BDDEBITO, BDCREDITO, BDVALOR, BDCOMPL, BDTRANSACAO, "
                             "BDCODEMP FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER = ?");
    c.ordem = QStringLiteral(" ORDER BY BDCODEMP, BDDATA, BDCHAVE");
    c.params = {chave};
    return c;
}

TComandoSql TConsultaEncerramentoDados::SqlEmpresasComEncerramento(const TFiltroConsulta &filtro)
{
    TComandoSql c;
    // One statement per part: the values must be appended in the order of their marks.
    c.corpo = QStringLiteral("SELECT 'Todas' AS BDTODOS, enc.BDCODEMP, emp.BDNOMEMP FROM ZORV_EMPRESAS_TENCEXE enc "
                             "LEFT JOIN VW_TEMPRESAS_REF emp ON emp.BDCODEMP = enc.BDCODEMP WHERE ");
    c.corpo += condicaoEmpresasEncerramento(QStringLiteral("enc.BDCODEMP"), filtro.Empresas, c.params);
    c.corpo += condicaoFiltroEncerramento(filtro, c.params);
    // One row per company however many closings it has: three closings of company 7 give a single
    // row.
    c.corpo += QStringLiteral(" GROUP BY enc.BDCODEMP, emp.BDNOMEMP");
    c.ordem = QStringLiteral(" ORDER BY enc.BDCODEMP");
    return c;
}

TComandoSql TConsultaEncerramentoDados::SqlEncerramentosFiltro(const TFiltroConsulta &filtro, int empresa)
{
    TComandoSql c;
    c.corpo = QStringLiteral("SELECT enc.*, usu.BDNOMUSU, emp.BDNOMEMP FROM ZORV_EMPRESAS_TENCEXE enc "
                             "LEFT JOIN TUSUARIO usu ON usu.BDCODUSU = enc.BDCODUSU "
                             "LEFT JOIN VW_TEMPRESAS_REF emp ON emp.BDCODEMP = enc.BDCODEMP WHERE ");
    if (empresa > 0) {
        // A company node: the company, when the filter has it.
        c.corpo += filtro.Empresas.contains(empresa) ? QStringLiteral("enc.BDCODEMP = ?") : QStringLiteral("1 = 0");
        // The value is added under the same test that chose the mark. A company outside the filter
        // gets "1 = 0" and no value, so the dates that follow still meet their own marks.
        if (filtro.Empresas.contains(empresa))
            c.params << empresa;
    } else {
        c.corpo += condicaoEmpresasEncerramento(QStringLiteral("enc.BDCODEMP"), filtro.Empresas, c.params);
    }
    c.corpo += condicaoFiltroEncerramento(filtro, c.params);
    c.ordem = QStringLiteral(" ORDER BY enc.BDCODEMP, enc.BDCHAVEZER");
    return c;
}

// Each candidate is counted before it is chosen, and the closing's own statement is also the last
// resort. The caller thus gets a statement with the same three columns even when no candidate has
// rows.
TComandoSql TConsultaEncerramentoDados::ContasDoEncerramento(Connection &c, const TEncerramentoLinha &linha,
                                                              int planoOnline)
{
    const TComandoSql proprias = SqlContasEncerramento(linha.empresa, linha.chave, linha.plano);
    // The test on the preparation key comes first, so a closing without a preparation costs no
    // count query.
    if (linha.chavePreparacao <= 0 || comandoTemLinhas(c, proprias))
        return proprias;
    const TComandoSql preparacao = SqlContasPreparacao(planoOnline, linha.plano,
                                                       TZORV_TENCEXE_CONTASMGR::TipoPeriodo(linha.dataInicial, linha.dataFinal),
                                                       linha.chavePreparacao);
    if (comandoTemLinhas(c, preparacao))
        return preparacao;
    // A monthly preparation: its kind is 5, which no pair of dates gives.
    const TComandoSql mensal = SqlContasPreparacao(planoOnline, linha.plano, 5, linha.chavePreparacao);
    return comandoTemLinhas(c, mensal) ? mensal : proprias;
}

bool TConsultaEncerramentoDados::HouveTrocaPlano(Connection &c, int empresa, const QDate &fim)
{
    const QVariant matriz =
        Sql::scalar(c, QStringLiteral("SELECT BDCODMATRIZ FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa});
    // With no head office, the company's own code fills the second mark: company 7 is searched
    // with IN (7, 7), and the statement keeps its fixed number of marks.
    const int codMatriz = matriz.isNull() ? 0 : matriz.toInt();
    // Year and month form one comparable number: 31 March 2023 gives 202303, so rows at 202303 or
    // 202401 count as a change and one at 202302 does not.
    const int anoMes = fim.year() * 100 + fim.month();
    return Sql::scalar(c,
                       QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS_BACKUP_ONLINE "
                                      "WHERE BDCODEMP IN (?, ?) AND BDREFPROCESSO >= ?"),
                       {empresa, codMatriz > 0 ? codMatriz : empresa, anoMes})
               .toLongLong() > 0;
}

QString TConsultaEncerramentoDados::NomeEmpresa(Connection &c, int empresa)
{
    QVariant nome = Sql::scalar(c, QStringLiteral("SELECT BDNOMEMP FROM VW_TEMPRESAS_REF WHERE BDCODEMP = ?"), {empresa});
    // The view is asked first and the table only when it gives null; if both do, the null turns
    // into an empty string.
    if (nome.isNull())
        nome = Sql::scalar(c, QStringLiteral("SELECT BDNOMEMP FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa});
    return nome.toString().trimmed();
}

QString TConsultaEncerramentoDados::MsgTrocaPlano(const QString &usuario)
{
    return usuario + QStringLiteral(", não é possível excluir este zeramento pois houve troca de plano de "
                                    "contabilização nesse período.");
}

QString TConsultaEncerramentoDados::MsgExportacaoSped(const QString &usuario)
{
    return usuario.toUpper()
        + QStringLiteral(", você está realizando a exclusão do encerramento do exercício - zeramento em um período "
                         "que já possui exportação do Sped ECD e ECF.\r\n"
                         "A exclusão do processo poderá acarretar na alteração de saldos contábeis e impactar no "
                         "Sped ECD/ECF atual e posteriores.\r\n\r"
                         "Você confirma a exclusão do processo?");
}

QString TConsultaEncerramentoDados::MsgOutraEmpresa(int empresa, const QString &nome)
{
    return QStringLiteral("Este lançamento foi originado na empresa ") + QString::number(empresa)
        + QStringLiteral(" - ") + nome + QStringLiteral(".\rPara excluí-lo favor selecionar a mesma.");
}

QString TConsultaEncerramentoDados::MsgExcluirFiliais()
{
    return QStringLiteral("Deseja excluir zeramento das filiais no mesmo período?");
}

// ---------------------------------------------------------------------------

TExclusaoEncerramento::TExclusaoEncerramento(TExisteExportacao existeExportacao, TAutoriza autoriza)
    : m_existeExportacao(std::move(existeExportacao)), m_autoriza(std::move(autoriza))
{
}

TExclusaoEncerramento::TAutoriza TExclusaoEncerramento::AutorizacaoPadrao(QObject *owner)
{
    // The returned function can outlive the owner. The QPointer then yields null and the dialog is
    // created without a parent, rather than with a dangling one.
    QPointer<QObject> dono(owner);
    return [dono]() -> std::optional<TAutorizacaoExclusao> {
        TfrSegurancaProcesso seguranca(dono.data());
        seguranca.setQualquerUsuario(true);
        if (!seguranca.Execute())
            return std::nullopt;
        // The dialog is local to this call, so the name and the flag are taken out before it goes.
        // Being an administrator is not required here; PodeExcluir makes that test.
        return TAutorizacaoExclusao{seguranca.NomeUsuario(), seguranca.Administrador()};
    };
}

bool TExclusaoEncerramento::PodeExcluir(Connection &c, const TEncerramentoLinha &linha, const QString &usuario)
{
    if (TConsultaEncerramentoDados::HouveTrocaPlano(c, linha.empresa, linha.dataFinal)) {
        DlgInfOk(TConsultaEncerramentoDados::MsgTrocaPlano(usuario));
        return false;
    }
    if (TArquivamentoContabil::TemArquivamentoContabil(c, QList<int>{linha.empresa}, linha.dataInicial,
                                                       linha.dataFinal, false))
        return false;
    // Without a callback, or with no export in the period, the row passes with no question and the
    // kept answer stays as it was.
    if (!m_existeExportacao || !m_existeExportacao(linha.empresa, linha.dataInicial, linha.dataFinal))
        return true;

    const QString pergunta = TConsultaEncerramentoDados::MsgExportacaoSped(usuario);
    // The earlier answer is saved because the question may overwrite it. If row one is answered
    // mrYesToAll, anterior is still 0 and authorisation is requested; on row two anterior is
    // mrYesToAll, so neither dialog appears. After mrNoToAll, later rows that reach this point are
    // refused without a question.
    const int anterior = FverificaMsgExclusao;
    if (anterior != mrNoToAll && anterior != mrYesToAll)
        FverificaMsgExclusao = DlgConfSimNaoTodos(pergunta);
    if (FverificaMsgExclusao != mrYes && FverificaMsgExclusao != mrYesToAll)
        return false;
    if (anterior == mrYesToAll)
        return FUsuarioValido; // the authorisation given with "Sim para todos"

    const std::optional<TAutorizacaoExclusao> quem = m_autoriza ? m_autoriza() : std::nullopt;
    // A missing callback, a cancelled dialog and a user who is not an administrator all give
    // false.
    FUsuarioValido = quem.has_value() && quem->administrador;
    if (!FUsuarioValido)
        return false;
    QString semMarcas = pergunta;
    semMarcas.remove(QLatin1Char('^'));
    LinhasLog << semMarcas + QStringLiteral("Sim") << QStringLiteral("Usuário liberado: ") + quem->nome;
    return true;
}

void TExclusaoEncerramento::Reinicia()
{
    // If this were skipped, a kept mrYesToAll would carry its authorisation into the next
    // deletion, and the old audit lines would be mixed with the new ones.
    FverificaMsgExclusao = 0;
    FUsuarioValido = false;
    LinhasLog.clear();
}

} // namespace zorv
