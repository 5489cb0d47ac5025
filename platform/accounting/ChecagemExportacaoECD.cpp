/*
 * Checks the options of an ECD export and records an export in the database. VerificaParadas and
 * VerificaGrupoEconomico return a stop that names the screen field at fault where there is one,
 * the Achados methods collect findings without stopping, and the Pergunta methods decide whether a
 * question is due. These checks share the EntradaChecagemECD handed in, the plans resolved by
 * LeEmpresa and the closing entries found by TemEncerramento. TRegistroExportacaoECD writes the
 * screen's values, the history row and the exported book in one transaction.
 */
#include "platform/accounting/ChecagemExportacaoECD.h"

#include "platform/accounting/PeriodoTrimestral.h"
#include "platform/accounting/TControleLivroECD.h"
#include "platform/accounting/TEXPORTACAO_ITEMSTELA_CONFIGMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECFMGR.h"
#include "platform/accounting/PreparacaoSpedFContMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Documentos.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/TextMarkers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <memory>

namespace zorv {

namespace {

const QString kAbaAbertura = QStringLiteral("Abertura");
const QString kAbaAdicionais = QStringLiteral("Adicionais");
const QString kAbaDemonstracoes = QStringLiteral("Demonstrações contábeis");

QVariantList checagemEcdCodigos(const QList<int> &codigos)
{
    QVariantList out;
    for (int c : codigos)
        out << c;
    return out;
}

// "IN (?, ?)" over the companies; a list never empty (0 matches nothing).
QString checagemEcdIn(const QList<int> &codigos)
{
    return QStringLiteral("IN (%1)").arg(Sql::marcadores(qMax<qsizetype>(1, codigos.size())));
}

// Has to yield as many values as checagemEcdIn writes markers: three companies give three of each,
// an empty list gives one marker and the single value 0. Callers append their other values after
// these, so the IN list must come first in the statement.
QVariantList checagemEcdParams(const QList<int> &codigos)
{
    return codigos.isEmpty() ? QVariantList{0} : checagemEcdCodigos(codigos);
}

// The second member is false here; the finding AchadosSCP builds for an SCP number of the wrong
// length sets it to true.
AchadoChecagemECD checagemEcdAtencao(const QString &texto) { return AchadoChecagemECD{texto, false}; }

// The TEMPRESAS_REF month in force for a reference: the latest not after it,
// or the company's first one.
int checagemEcdReferencia(Connection &c, int empresa, int referencia)
{
    // With registrations 202001 and 202306, reference 202212 gives 202001 through the MAX.
    // Reference 201912 is before both, so the CASE yields only nulls and COALESCE falls back to
    // the MIN, again 202001. A company without rows gives null, returned as 0.
    const QVariant v = Sql::scalar(c,
                                   QStringLiteral("SELECT COALESCE(MAX(CASE WHEN BDREFEMP <= ? THEN BDREFEMP END), MIN(BDREFEMP)) "
                                                  "FROM TEMPRESAS_REF WHERE BDCODEMP = ?"),
                                   {referencia, empresa});
    return v.isNull() ? 0 : v.toInt();
}

QString checagemEcdTrimestre(int n)
{
    return QStringLiteral("Faltou fazer o encerramento do exercício do %1º trimestre.").arg(n);
}

// Tells whether a period covers its quarter from first to last day. Quarter 2 starts in month (2 -
// 1) * 3 + 1 = 4, so it must run from 1 April to 30 June.
bool checagemEcdTrimestreCheio(const TPeriodoTrimestral &t)
{
    const QDate ini(t.inicio.year(), (t.trimestre - 1) * 3 + 1, 1);
    const QDate fim = ini.addMonths(3).addDays(-1);
    return t.inicio == ini && t.fim == fim;
}

} // namespace

QString ParadaChecagemECD::textoExcecao() const { return removeMarkers(mensagem); }

QList<int> EntradaChecagemECD::codigosEmpresas() const
{
    // The single company of the options is used only when the list gives no code. With neither,
    // the result stays empty and the statements built from it bind company 0.
    QList<int> out = TEmpresasMGR::ListaEmpresas(empresas);
    if (out.isEmpty() && op.empresa > 0)
        out << op.empresa;
    return out;
}

// Reads the company row and then lets the dated register override its two plan codes.
// AchadosInstituicao and ContasNaoPreparadas depend on these resolved plans, not on the bare
// TEMPRESAS columns. An unknown company returns the struct as constructed.
EmpresaChecagemECD ChecagemExportacaoECD::LeEmpresa(Connection &c, int empresa)
{
    EmpresaChecagemECD e;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDNOMEMP, BDCNPJEMP, BDDESCCARTEMP, BDORGAOEMP, BDCODPLAPADRAO, BDCODPLAPADRAOREF, "
                                            "BDFORMATRIBUTACAO, BDDATAINIATIVEMP FROM TEMPRESAS WHERE BDCODEMP = ?"),
                             {empresa});
    if (!q.next())
        return e;
    e.existe = true;
    e.nome = q.value(0).toString();
    e.cnpj = q.value(1).toString();
    e.registro = q.value(2).toString();
    e.orgao = q.value(3).toString();
    e.plano = q.value(4).toInt();
    e.planoReferencial = q.value(5).toInt();
    e.formaTributacao = q.value(6).toInt();
    e.inicioAtividades = Dialect::toDate(q.value(7));
    q.finish();
    // The dated register, when the company has one, holds the plans in force.
    const int ref = checagemEcdReferencia(c, empresa, GetRefMicro());
    if (ref > 0) {
        QSqlQuery r = Sql::query(c,
                                 QStringLiteral("SELECT BDCODPLAPADRAO, BDCODPLAPADRAOREF FROM TEMPRESAS_REF WHERE BDCODEMP = ? AND BDREFEMP = ?"),
                                 {empresa, ref});
        if (r.next()) {
            // Only a positive code overrides: a dated row with plan 0 and referential plan 9 keeps
            // the plan of TEMPRESAS and replaces just the referential one.
            if (r.value(0).toInt() > 0)
                e.plano = r.value(0).toInt();
            if (r.value(1).toInt() > 0)
                e.planoReferencial = r.value(1).toInt();
        }
    }
    return e;
}

// Looks for one closing entry, BDTIPOLAN 10, of the listed companies between the two dates, both
// included. One is enough, so with several companies a true answer does not mean that each of them
// closed. An invalid date gives false without a query.
bool ChecagemExportacaoECD::TemEncerramento(Connection &c, const QList<int> &empresas, const QDate &dataIni,
                                           const QDate &dataFim, int livro)
{
    if (!dataIni.isValid() || !dataFim.isValid())
        return false;
    QVariantList p = checagemEcdParams(empresas);
    p << Dialect::dateValue(dataIni) << Dialect::dateValue(dataFim);
    QString doLivro;
    // A positive book narrows the search to that book and book 0, a null book counting as 0: book
    // 2 accepts 0 and 2. The value is added last because its marker stands last in the text.
    if (livro > 0) {
        doLivro = QStringLiteral(" AND COALESCE(BDCONTABILIZACAO, 0) IN (0, ?)");
        p << livro;
    }
    return !Sql::scalar(c,
                        QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP %1 AND BDDATA BETWEEN ? AND ? "
                                       "AND BDTIPOLAN = 10%2")
                                .arg(checagemEcdIn(empresas), doLivro) +
                            Dialect(c.kind()).limit(1),
                        p)
                .isNull();
}

bool ChecagemExportacaoECD::TemEncerramentoNoDia(Connection &c, const QList<int> &empresas, const QDate &dia)
{
    return TemEncerramento(c, empresas, dia, dia);
}

// Returns at the first stop found, so the order decides which message is shown when several apply.
// The first tests need the options alone and come before LeEmpresa, which queries the database.
std::optional<ParadaChecagemECD> ChecagemExportacaoECD::VerificaParadas(Connection &c, const EntradaChecagemECD &e)
{
    const OpcoesExportacaoECD &op = e.op;
    const int anoIni = op.dataIni.year();
    if (op.formaEscrituracao == kFormaECD_SCP && anoIni != 2014)
        return ParadaChecagemECD{QStringLiteral("Esta forma de escrituração é válida apenas para o ano-calendário de 2014"),
                                 kAbaAbertura, QStringLiteral("cbEscrituracao")};
    if (op.dataIni.year() != op.dataFim.year())
        return ParadaChecagemECD{QStringLiteral("Somente é permitida exportação dentro do mesmo ano!"), {}, {}};
    const QString obrigatorio = QStringLiteral("Campo obrigatório para a finalidade da escrituração informada!");
    if (op.finalidade == 3 && op.nireSubstituida.trimmed().isEmpty())
        return ParadaChecagemECD{obrigatorio, kAbaAbertura, QStringLiteral("edNireSubst")};
    // Either form of the stock account is enough, the single text or the list. This comes before
    // the year test, so an inventory book for 2014 with no stock account is stopped for the
    // account first.
    if (op.formaEscrituracao == kFormaECD_InventarioConstrucao && op.contaEstoque.trimmed().isEmpty() &&
        op.contasEstoque.isEmpty())
        return ParadaChecagemECD{obrigatorio, kAbaAdicionais, QStringLiteral("edCTAESTOQUE")};
    if (op.formaEscrituracao == kFormaECD_InventarioConstrucao && anoIni < 2015)
        return ParadaChecagemECD{
            QStringLiteral("Esta forma de escrituração é válida apenas para o ano-calendário igual ou superior à 2015"),
            kAbaAbertura, QStringLiteral("cbEscrituracao")};
    const EmpresaChecagemECD emp = LeEmpresa(c, op.empresa);
    if (op.finalidade == 3 && op.nireSubstituida.trimmed() == emp.registro.trimmed())
        return ParadaChecagemECD{QStringLiteral("Para a finalidade da escrituração informada não é permitido o mesmo código "
                                                "^NIRE^ que o do cadastro de empresas."),
                                 {}, {}};
    // A social closing date with J210 set to none stops only if a closing is taken to exist: an
    // apuracao other than 0 counts as one, and for 0 the entries are searched. The || spares that
    // query when apuracao already decides. The R and inventory forms are exempt.
    if (op.dataEncerramentoSocial.isValid() && op.tipoDemonstracaoJ210 == 0 &&
        op.formaEscrituracao != kFormaECD_R && op.formaEscrituracao != kFormaECD_InventarioConstrucao &&
        (op.apuracao != 0 || TemEncerramento(c, e.codigosEmpresas(), op.dataIni, op.dataFim)))
        return ParadaChecagemECD{QStringLiteral("O registro ^J210 deve ser diferente de \"Nenhum\" no caso de a empresa ter "
                                                "tido encerramento de exercício social"),
                                 kAbaDemonstracoes, QStringLiteral("cbTipoDemons")};
    if (op.tipoECD == 2 && op.formaEscrituracao == kFormaECD_RazaoSubcontas)
        return ParadaChecagemECD{QStringLiteral("O tipo da ECD não poderá ser \"2 - ECD da ^SCP^\" quando a forma da escrituração "
                                                "for \"^Z - ^Razão auxiliar das subcontas\""),
                                 kAbaAdicionais, QStringLiteral("cbTipoECD")};
    // Both numbers are compared by digits alone, so punctuation cannot hide a match. An empty
    // number passes here and is left to AchadosSCP.
    const QString cnpjSCP = fSohNumeros(e.cnpjSCP);
    if (op.tipoECD == 2 && e.empresaSCP <= 0 && !cnpjSCP.isEmpty() && cnpjSCP == fSohNumeros(emp.cnpj))
        return ParadaChecagemECD{QStringLiteral("O ^CNPJ^ da ^Sócia ^Ostensiva não poderá ser o mesmo da empresa que está "
                                                "sendo exportada."),
                                 kAbaAdicionais, QStringLiteral("edCNPJSCP")};
    // A purpose other than 0 needs the replacement file to exist on disk at this moment; a path to
    // a folder or to a deleted file stops just as an empty one does.
    if (op.finalidade != 0 && (op.arquivoJ801.trimmed().isEmpty() || !QFileInfo(op.arquivoJ801).isFile()))
        return ParadaChecagemECD{QStringLiteral("Quando a ^Finalidade da ^Escrituração for ^Substituta, é obrigatório informar o "
                                                "arquivo de substituição da ECD."),
                                 {}, {}};
    return std::nullopt;
}

bool ChecagemExportacaoECD::PlanoFormulaLeiaute8(Connection &c, int planoFormula)
{
    return Dialect::toBool(
        Sql::scalar(c, QStringLiteral("SELECT BDDRELEIAUTE8 FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?"), {planoFormula}));
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosEmpresaContador(Connection &c, const EntradaChecagemECD &e)
{
    QList<AchadoChecagemECD> out;
    const EmpresaChecagemECD emp = LeEmpresa(c, e.op.empresa);
    QString orgao = emp.orgao.toUpper();
    // Everything but capital letters, digits and spaces is dropped before the comparison, so
    // "Junta." counts as JUNTA, while "Junta Comercial" does not and gives no finding.
    orgao.remove(QRegularExpression(QStringLiteral("[^A-Z0-9 ]")));
    if (emp.registro.trimmed().isEmpty() && orgao.trimmed() == QLatin1String("JUNTA"))
        out << checagemEcdAtencao(QStringLiteral("No cadastro da empresa não foi informado o número do registro na junta."));

    // The accountant of the dated register in force this month.
    const int ref = checagemEcdReferencia(c, e.op.empresa, GetRefMicro());
    // The joins to accountant and qualification are outer, so a register without an accountant
    // still gives a row, with nulls. Null, code 0 and no row at all end in qualificacao 0 and the
    // same finding.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT C.BDQUALIFICACAOSOC, C.BDCRCCONT, C.BDDDDCONT, C.BDEMAILCONT, C.BDFONECONT, "
                                            "C.BDINDCRC, C.BDDATAVALIDACONT, Q.BDEXPQUALISOC "
                                            "FROM TEMPRESAS_REF R "
                                            "LEFT JOIN TCONTADOR_PADRAO C ON C.BDCODCONT = R.BDCODCONT "
                                            "LEFT JOIN TQUALIFICACAOSOC Q ON Q.BDQUALIFICACAOSOC = C.BDQUALIFICACAOSOC "
                                            "WHERE R.BDCODEMP = ? AND R.BDREFEMP = ?"),
                             {e.op.empresa, ref});
    const bool achou = q.next();
    const int qualificacao = achou ? q.value(0).toInt() : 0;
    if (qualificacao == 0)
        out << checagemEcdAtencao(QStringLiteral("No cadastro do contador não foi informado a qualificação Sped."));
    // The detailed fields are checked only from end year 2013 on and only when BDEXPQUALISOC is
    // 900, a different column from the code tested above. Each field that fails adds its own
    // finding.
    if (achou && e.op.dataFim.year() > 2012 && q.value(7).toInt() == 900) {
        const auto vazio = [&](int col) { return q.value(col).toString().trimmed().isEmpty(); };
        if (vazio(1))
            out << checagemEcdAtencao(QStringLiteral("No cadastro do contador não foi informado o CRC."));
        if (vazio(3))
            out << checagemEcdAtencao(QStringLiteral("No cadastro do contador não foi informado o email."));
        if (vazio(2))
            out << checagemEcdAtencao(QStringLiteral("No cadastro do contador não foi informado o DDD."));
        // A phone counts as filled in by its hyphen, not by merely having text as the other fields
        // do.
        if (!q.value(4).toString().contains(QLatin1Char('-')))
            out << checagemEcdAtencao(QStringLiteral("No cadastro do contador não foi informado o telefone."));
        if (vazio(5))
            out << checagemEcdAtencao(QStringLiteral("No cadastro do contador não foi informada a indicação do CRC."));
        if (!Dialect::toDate(q.value(6)).isValid())
            out << checagemEcdAtencao(
                QStringLiteral("No cadastro do contador não foi informada a data de validade da declaração de contabilista."));
    }
    return out;
}

// Applies from start year 2018 on, when the document type is 0 and the number holds at least one
// digit. The number is taken from op.cnpjAuditor for a CPF too.
QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosAuditor(const EntradaChecagemECD &e)
{
    if (e.op.dataIni.year() > 2017 && e.op.inscricaoAuditor.trimmed().isEmpty() && e.tipoDocumentoAuditor == 0 &&
        !fSohNumeros(e.op.cnpjAuditor).isEmpty())
        return {checagemEcdAtencao(QStringLiteral(
            "Quando informado o CPF do auditor, é obrigatório informar  a inscrição do auditor na CVM."))};
    return {};
}

// The company is read only when item 5 is chosen, since the && stops before LeEmpresa; the plan
// compared is the one of the dated register when that holds a positive code.
QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosInstituicao(Connection &c, const EntradaChecagemECD &e)
{
    // Item 5 of cbCodInst is "05 Tribunal Superior Eleitoral (TSE)".
    if (e.op.codigoInstituicao == 5 && LeEmpresa(c, e.op.empresa).planoReferencial != 9)
        return {checagemEcdAtencao(QStringLiteral("Para a instituição responsável \"05 - Tribunal Superior Eleitoral\", o plano de "
                                                  "contas referencial da empresa deve ser \"09 - Partidos Políticos\"."))};
    return {};
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosSocioResponsavel(Connection &c, const EntradaChecagemECD &e)
{
    // Takes partners marked responsible, of the company itself or of a company that has it as
    // BDCODEMPBKP. Only the first row in descending order of qualification is read; no row, a null
    // and code 0 all convert to 0 and give the finding.
    const QVariant v = Sql::scalar(
        c,
        QStringLiteral("SELECT S.BDQUALISPEDSOC FROM VW_EMPRESAS_TSOC_REF S "
                       "JOIN TEMPRESAS E ON E.BDCODEMP = S.BDCODEMP "
                       "LEFT JOIN TEMPRESAS_BACKUP_ONLINE B ON B.BDCODEMP = E.BDCODEMP "
                       "WHERE (S.BDCODEMP = ? OR B.BDCODEMPBKP = ?) AND UPPER(S.BDRESPONSAVELSOC) = 'TRUE' "
                       "ORDER BY S.BDQUALISPEDSOC DESC") +
            Dialect(c.kind()).limit(1),
        {e.op.empresa, e.op.empresa});
    if (v.toInt() == 0)
        return {checagemEcdAtencao(QStringLiteral("No cadastro do sócio responsável não foi informado a qualificação Sped."))};
    return {};
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosDataPlano(const EntradaChecagemECD &e)
{
    // Equality is reported too: a plan dated 01/01/2023 fails a start on that same day, while one
    // dated 31/12/2022 passes. Without a valid plan date there is no finding.
    if (e.op.dataPlano.isValid() && e.op.dataIni <= e.op.dataPlano)
        return {checagemEcdAtencao(QStringLiteral("A data do plano de contas informada deve ser menor que a data inicial."))};
    return {};
}

// Two regimes: apuracao 0 looks for one closing in the whole period, other values for quarterly
// closings. The companies are searched together, so a closing in one of them is enough.
QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosEncerramento(Connection &c, const EntradaChecagemECD &e)
{
    const OpcoesExportacaoECD &op = e.op;
    QList<AchadoChecagemECD> out;
    const QList<int> empresas = e.codigosEmpresas();
    const bool especial = op.situacaoEspecial > 0;
    if (op.apuracao == 0) {
        if (especial)
            return out;
        // A broken date ends the check, so no missing closing is reported on top of it. A start on
        // the 10th passes when indicadorInicioPeriodo is not 0; the end must be the last day of
        // its month in either case.
        if ((op.dataIni.day() != 1 && op.indicadorInicioPeriodo == 0) || op.dataFim.day() != op.dataFim.daysInMonth()) {
            out << checagemEcdAtencao(QStringLiteral("Não pode ser informada data quebrada."));
            return out;
        }
        // A period that does not end in December needs no closing here: January to June returns
        // without a finding.
        if (op.dataFim.month() != 12 || op.formaEscrituracao == kFormaECD_InventarioConstrucao ||
            TemEncerramento(c, empresas, op.dataIni, op.dataFim))
            return out;
        if (!op.dataEncerramentoSocial.isValid() || op.tipoDemonstracaoJ210 != 0)
            out << checagemEcdAtencao(QStringLiteral("Faltou fazer o encerramento do exercício do período informado."));
        return out;
    }
    if (op.formaEscrituracao == kFormaECD_InventarioConstrucao)
        return out;
    const bool anoInteiro = op.dataIni == QDate(op.dataIni.year(), 1, 1) && op.dataFim == QDate(op.dataIni.year(), 12, 31);
    if (!especial && anoInteiro) {
        // A whole year closed quarterly is judged by its last closing alone.
        if (!TemEncerramentoNoDia(c, empresas, op.dataFim))
            out << checagemEcdAtencao(checagemEcdTrimestre(4));
        return out;
    }
    // Each quarter without a closing gives its own finding. In a special situation a quarter cut
    // short is not asked for: one ending on 15 May fails the comparison with 30 June and is
    // skipped, while a full first quarter is still checked.
    for (const TPeriodoTrimestral &t : fRetornaPeriodoTrimestral(op.dataIni, op.dataFim)) {
        if (especial && !checagemEcdTrimestreCheio(t))
            continue;
        if (!TemEncerramento(c, empresas, t.inicio, t.fim))
            out << checagemEcdAtencao(checagemEcdTrimestre(t.trimestre));
    }
    return out;
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosSemTransacao(Connection &c, const EntradaChecagemECD &e)
{
    // The unique_ptr owns the manager and releases it on either return. The connection is set
    // before the search because CreateMgr is given none.
    std::unique_ptr<TZORV_EMPRESAS_TVINCTRANSACAOMGR> m(TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(nullptr));
    m->SetConnection(&c);
    QStringList cods;
    for (int x : e.codigosEmpresas())
        cods << QString::number(x);
    if (m->GetLancamentoSemTransacao(cods.join(QLatin1Char(',')), e.op.dataIni, e.op.dataFim, 1))
        return {checagemEcdAtencao(QStringLiteral("Existem lançamentos sem transação. Favor ajustar essa situação para realizar o processo."))};
    return {};
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosSCP(Connection &c, const EntradaChecagemECD &e)
{
    QList<AchadoChecagemECD> out;
    // Type 1 checks, from 2014 on, every SCP registered for the company, and a company with no
    // such rows gives no finding. Type 2 instead puts the single cnpjSCP of the input through
    // cnpjValido.
    if (e.op.tipoECD == 1 && e.op.dataIni.year() > 2013) {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDIDENTIFICACAOSCP FROM TEMPRESAS_SCP WHERE BDCODEMP = ? ORDER BY BDCODSCP"),
                                 {e.op.empresa});
        while (q.next()) {
            const QString digitos = fSohNumeros(q.value(0).toString());
            // Only the count of digits is tested, not the check digits, and each wrong number
            // gives its own finding.
            if (digitos.size() != 14)
                out << AchadoChecagemECD{QStringLiteral("O tamanho do campo está incorreto para o CNPJ da SCP (") + digitos +
                                             QStringLiteral(")"),
                                         true};
        }
    } else if (e.op.tipoECD == 2 && !cnpjValido(fSohNumeros(e.cnpjSCP))) {
        out << checagemEcdAtencao(QStringLiteral("Não foi informado o código da SCP"));
    }
    return out;
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosI157(const EntradaChecagemECD &e)
{
    // The file must end the day before the export starts: 31/12/2022 plus one day is 01/01/2023,
    // and a gap or an overlap is reported. An invalid end date skips the test.
    if (e.fimArquivoI157.isValid() && e.fimArquivoI157.addDays(1) != e.op.dataIni)
        return {checagemEcdAtencao(
            QStringLiteral("O período que consta no arquivo informado não é sequencial ao período da exportação."))};
    return {};
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosFormaTributacao(Connection &c, const EntradaChecagemECD &e)
{
    // The end month as yyyymm, 202312 for December 2023. Both the classification and the register
    // are looked up for this month, unlike LeEmpresa, which goes by GetRefMicro.
    const int refFim = e.op.dataFim.year() * 100 + e.op.dataFim.month();
    // The federal classification in force in the end month, else the register's.
    QVariant forma = Sql::scalar(c,
                                 QStringLiteral("SELECT BDFORMATRIBUTACAO FROM TENQFED WHERE BDCODEMP = ? AND BDREFEMP <= ? "
                                                "ORDER BY BDREFEMP DESC") +
                                     Dialect(c.kind()).limit(1),
                                 {e.op.empresa, refFim});
    if (forma.isNull())
        forma = Sql::scalar(c, QStringLiteral("SELECT BDFORMATRIBUTACAO FROM TEMPRESAS WHERE BDCODEMP = ?"), {e.op.empresa});
    const int ref = checagemEcdReferencia(c, e.op.empresa, refFim);
    const int plano = Sql::scalar(c,
                                  QStringLiteral("SELECT BDCODPLAPADRAOREF FROM TEMPRESAS_REF WHERE BDCODEMP = ? AND BDREFEMP = ?"),
                                  {e.op.empresa, ref})
                          .toInt();
    const int f = forma.toInt();
    // In TFormaTributacao form 1 is ftLucroPres and form 2 is ftLucroReal. The clashing pairs are
    // those where plan and form carry the same number, both 1 or both 2; other pairs, such as plan
    // 2 with form 1, pass.
    if ((plano == 2 && f == 2) || (plano == 1 && f == 1))
        return {checagemEcdAtencao(
            QStringLiteral("A forma de tributação selecionada difere do plano referencial informado no cadastro da empresa."))};
    return {};
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosInicioAtividades(Connection &c, const EntradaChecagemECD &e)
{
    QList<AchadoChecagemECD> out;
    const QList<int> empresas = e.codigosEmpresas();
    QVariantList p = checagemEcdParams(empresas);
    p << Dialect::dateValue(e.op.dataIni) << Dialect::dateValue(e.op.dataFim);
    // Compares each entry of the period with the start of activities of its own company and gives
    // one finding per early entry. A company with no such date drops out, since a comparison with
    // null selects nothing.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT L.BDCHAVE, L.BDCODEMP FROM ZORV_EMPRESAS_TLAN L "
                                            "JOIN TEMPRESAS E ON E.BDCODEMP = L.BDCODEMP "
                                            "WHERE L.BDCODEMP %1 AND L.BDDATA BETWEEN ? AND ? AND L.BDDATA < E.BDDATAINIATIVEMP "
                                            "ORDER BY L.BDCODEMP, L.BDDATA, L.BDCHAVE")
                                 .arg(checagemEcdIn(empresas)),
                             p);
    while (q.next())
        out << checagemEcdAtencao(QStringLiteral("Lançamento %1 - Empresa %2: Possui data inferior à data de início das atividades "
                                                 "informada no cadastro da empresa. Ajuste a data do lançamento para que o "
                                                 "relatório seja gerado com os valores corretos.")
                                      .arg(q.value(0).toLongLong())
                                      .arg(q.value(1).toInt()));
    return out;
}

// Runs all its checks whatever the earlier ones found and keeps this order in the list.
// AchadosContasCompensacao is not among them and has to be called on its own, as do the methods
// that return a stop.
QList<AchadoChecagemECD> ChecagemExportacaoECD::Achados(Connection &c, const EntradaChecagemECD &e)
{
    QList<AchadoChecagemECD> out;
    out << AchadosEmpresaContador(c, e) << AchadosAuditor(e) << AchadosInstituicao(c, e) << AchadosSocioResponsavel(c, e)
        << AchadosDataPlano(e) << AchadosEncerramento(c, e) << AchadosSemTransacao(c, e) << AchadosSCP(c, e) << AchadosI157(e)
        << AchadosFormaTributacao(c, e) << AchadosInicioAtividades(c, e);
    return out;
}

// Lets a manager run the mapping query and returns its RecordCount. The start year picks the
// manager: the ECF one from 2014 on, the SPED one before that. The chart comes from LeEmpresa in
// both cases.
int ChecagemExportacaoECD::ContasNaoPreparadas(Connection &c, const EntradaChecagemECD &e)
{
    const OpcoesExportacaoECD &op = e.op;
    const int ano = op.dataIni.year();
    const EmpresaChecagemECD emp = LeEmpresa(c, op.empresa);
    if (ano > 2013) {
        QString empresas;
        // Centralised bookkeeping narrows the accounts to the exporting company from 2019 on; in
        // earlier years, or without it, the whole company list is passed.
        if (op.escrituracaoCentralizada == 1 && ano > 2018) {
            empresas = QString::number(op.empresa);
        } else {
            QStringList cods;
            for (int x : e.codigosEmpresas())
                cods << QString::number(x);
            empresas = cods.join(QLatin1Char(','));
        }
        TFiltroPlanoEmpresaECF filtro;
        if (op.exportaReferencial)
            filtro = TPLANOS_TPLA_ECFMGR::GetFiltroPadrao();
        else
            filtro.somenteSemGrupo = true;
        std::unique_ptr<TPLANOS_TPLA_ECFMGR> m(TPLANOS_TPLA_ECFMGR::CreateMgr(nullptr));
        m->SetConnection(&c);
        m->GetConsultaPlanoEmpresa(emp.plano, ano, emp.planoReferencial, filtro, op.exportaZeradas, empresas,
                                   op.contaAjusteECF);
        return m->RecordCount();
    }
    // Up to 2013 the SPED preparation: analytic accounts without a SPED group.
    std::unique_ptr<TPLANOS_TPLA_SPEDMGR> m(TPLANOS_TPLA_SPEDMGR::CreateMgr(nullptr));
    m->SetConnection(&c);
    m->GetConsultaPlanoEmpresa(emp.plano, ano, true);
    return m->RecordCount();
}

// The F6 hint follows after a carriage return and is left out in an automatic run.
QString ChecagemExportacaoECD::MensagemContasNaoPreparadas(int n, bool automatico)
{
    const QString base = QStringLiteral("Faltou preparar %1 conta(s) para exportação.").arg(n);
    return automatico ? base : base + QStringLiteral("\rTecle ^F6 para preparar");
}

bool ChecagemExportacaoECD::PerguntaCentroCusto(const EntradaChecagemECD &e)
{
    return e.op.dataFim.year() > 2018 && e.exportarCCHabilitado && !e.op.exportarCentroCusto;
}

// Asks, from end year 2019 on, when mudancaPlanoContas is 1 but there are no I157 accounts.
bool ChecagemExportacaoECD::PerguntaI157(const EntradaChecagemECD &e)
{
    return e.op.dataFim.year() > 2018 && e.op.mudancaPlanoContas == 1 && !e.temContasI157;
}

// The question applies only to an annual closing with no adjustment account chosen and zeroed
// accounts not exported; these tests come first and spare the query. Form 1 is the presumed profit
// the question speaks of, read from TEMPRESAS and not from the dated TENQFED that
// AchadosFormaTributacao prefers.
bool ChecagemExportacaoECD::PerguntaContaAjuste(Connection &c, const EntradaChecagemECD &e)
{
    if (!e.encerramentoAnual || e.op.contaAjusteECF > 0 || e.op.exportaZeradas)
        return false;
    return Sql::scalar(c, QStringLiteral("SELECT BDFORMATRIBUTACAO FROM TEMPRESAS WHERE BDCODEMP = ?"), {e.op.empresa}).toInt() == 1;
}

bool ChecagemExportacaoECD::PerguntaConsolidadora(const EntradaChecagemECD &e)
{
    return e.op.consolidadora && e.op.grupoEconomico <= 0;
}

QString ChecagemExportacaoECD::TextoPerguntaContaAjuste(const QString &nomeUsuario)
{
    return nomeUsuario +
           QStringLiteral(", a empresa que está sendo exportada está enquadrada no lucro presumido onde possui apuração trimestral, "
                          "porém o zeramento foi feito de forma anual. Portanto, para efetuar os ajustes de débitos e créditos em "
                          "virtude de encerramentos distintos entre o Sped ECD e o Sped ECF, poderá selecionar a conta de ajuste do "
                          "K155 para ser exportada nos registros I050/I051(Plano de contas) do Sped ECD. Deseja selecioná-la?");
}

// The chosen group must hold a row with the exporting company as its own member, BDCODEMP equal to
// BDCODEMPGRPECO; rows of other members alone still stop the export. Without a group nothing is
// checked.
std::optional<ParadaChecagemECD> ChecagemExportacaoECD::VerificaGrupoEconomico(Connection &c, const EntradaChecagemECD &e)
{
    if (e.op.grupoEconomico <= 0)
        return std::nullopt;
    const QVariant v = Sql::scalar(c,
                                   QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TGRPECO WHERE BDCODEMPGRPECO = ? AND BDCODGRPECO = ? "
                                                  "AND BDCODEMP = BDCODEMPGRPECO"),
                                   {e.op.empresa, e.op.grupoEconomico});
    if (!v.isNull())
        return std::nullopt;
    const EmpresaChecagemECD emp = LeEmpresa(c, e.op.empresa);
    return ParadaChecagemECD{QStringLiteral("Empresa ") + markValue(QStringLiteral("%1 - %2").arg(e.op.empresa).arg(emp.nome)) +
                                 QStringLiteral(" não possui os percentuais informados no grupo econômico."),
                             kAbaAbertura, QStringLiteral("edCODGRPECO")};
}

QList<AchadoChecagemECD> ChecagemExportacaoECD::AchadosContasCompensacao(Connection &c, const EntradaChecagemECD &e)
{
    QList<AchadoChecagemECD> out;
    const EmpresaChecagemECD emp = LeEmpresa(c, e.op.empresa);
    // Selects accounts whose compensation mark disagrees with their ECF group: an unset or FALSE
    // mark clashes with group 5, a TRUE mark with another group. The conditions on ECF in the
    // WHERE drop accounts without a mapping, in spite of the LEFT JOIN. COMPENSACAO tells the two
    // cases apart for the message.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT DISTINCT P.BDCODTPLA, P.BDCTALON, P.BDNOMCTA, "
                                            "CASE WHEN ECF.BDCODGRUPOCTA = 5 THEN 1 ELSE 0 END AS COMPENSACAO "
                                            "FROM PLANOS_TPLA P "
                                            "LEFT JOIN PLANOS_TPLA_ECF ECF ON ECF.BDCODPLAPADRAO = P.BDCODPLAPADRAO "
                                            "AND ECF.BDCODTPLA = P.BDCODTPLA "
                                            "WHERE P.BDCODPLAPADRAO = ? AND ECF.BDANO BETWEEN ? AND ? AND ECF.BDCODPLAPADRAOREF = ? "
                                            "AND ((ECF.BDCODGRUPOCTA = 5 AND (P.BDCTACOMP IS NULL OR UPPER(P.BDCTACOMP) = 'FALSE')) "
                                            "OR (ECF.BDCODGRUPOCTA <> 5 AND UPPER(P.BDCTACOMP) = 'TRUE')) "
                                            "ORDER BY P.BDCTALON"),
                             {emp.plano, e.op.dataIni.year(), e.op.dataFim.year(), emp.planoReferencial});
    while (q.next()) {
        // The two texts go in through one arg call, so a sequence such as %3 inside the first is
        // not taken for a place marker.
        const QString conta = QStringLiteral("A conta %1 - %2 - %3, ")
                                  .arg(q.value(0).toInt())
                                  .arg(q.value(1).toString(), q.value(2).toString());
        if (q.value(3).toInt() == 1)
            out << checagemEcdAtencao(conta + QStringLiteral("está vinculada ao grupo “Contas de compensação”, mas a opção "
                                                             "correspondente não está marcada na aba “Adicionais”. Para evitar "
                                                             "erros no Sped ECD, marque a opção com um duplo clique."));
        else
            out << checagemEcdAtencao(conta + QStringLiteral("pertence ao grupo “Contas de compensação”, mas não está preparada "
                                                             "no grupo correspondente. Para evitar erros no Sped ECD, ajuste com "
                                                             "um duplo clique."));
    }
    return out;
}

QString ChecagemExportacaoECD::MensagemSemEncerramentoAnual()
{
    return QStringLiteral("Não há encerramento de exercício, não foram exportados os registros J005, J100, J150, J210 e J215.");
}

// Forma G with apuracao Anual over 2023 gives "G - De: 01/01/2023 a 31/12/2023 - Apuração: Anual",
// followed by the cost-centre suffix when detailed.
QString TRegistroExportacaoECD::Descricao(const QString &forma, const QDate &dataIni, const QDate &dataFim,
                                         const QString &apuracao, bool detalhadoCC)
{
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    QString d = forma + QStringLiteral(" - De: ") + dataIni.toString(fmt) + QStringLiteral(" a ") + dataFim.toString(fmt) +
                QStringLiteral(" - Apuração: ") + apuracao;
    if (detalhadoCC)
        d += QStringLiteral(" - Detalhado por CC");
    return d;
}

// Inserts a new history row on each call and commits nothing itself; Grava calls it inside its
// transaction. The description is cut to 300 characters, and user and time are those of the moment
// of writing.
void TRegistroExportacaoECD::GetItemExportacao(Connection &c, int empresa, int sequencia, bool detalhadoCC,
                                               const QString &tela, const QString &descricao)
{
    Sql::exec(c,
              QStringLiteral("INSERT INTO TEXPORTACAO_HISTORICO (BDCODEMP, BDTELA, BDSEQUENCIA, BDDESCRICAO, BDDETALHADOCC, "
                             "BDDATAHORA, BDCODUSU) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {empresa, tela, sequencia, descricao.left(300), Dialect::boolText(detalhadoCC),
               Dialect::timestampValue(QDateTime::currentDateTime()), hostGlobals().WP_CODIGOUSUARIO});
}

// Saves the two I157 values under their control names, the history row and the book, with a single
// commit at the end, so an exception on the way leaves that commit unreached. The result speaks
// only of the book.
bool TRegistroExportacaoECD::Grava(Connection &c, const RegistroExportacaoECD &r)
{
    Transaction tx(c);
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(c, r.empresa, r.tela, r.sequencia, QStringLiteral("edPlanoI157"), r.planoI157);
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(c, r.empresa, r.tela, r.sequencia, QStringLiteral("edArquivo"), r.arquivoI157);
    GetItemExportacao(c, r.empresa, r.sequencia, r.detalhadoCC, r.tela, r.descricao);
    // Stays false when the export is not definitive or has no positive book number, as no book is
    // registered then; the other writes are still committed.
    bool livro = false;
    if (r.ecdDefinitiva && r.livro > 0)
        livro = TControleLivroECD::RegistraLivroExportado(c, r.empresa, r.dataIni, r.dataFim, r.livro);
    tx.commit();
    return livro;
}

} // namespace zorv
