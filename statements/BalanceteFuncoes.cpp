/*
 * Answers functions that trial-balance report templates call, such as account balances, group
 * balances, amounts in words and cost-centre levels. The Funcoes lists give the declarations to
 * register; Responde receives a function name with its parameters and routes it to the method that
 * computes the answer. Balance look-ups take the company and cost centre from the current row of
 * the main data set and search the clone, so the main row does not move. Both data sets come from
 * m_montagem when it is set, otherwise from the pointers held here. frxUserDataSetGetValue answers
 * two option fields separately.
 */
#include "statements/BalanceteFuncoes.h"

#include "statements/BalanceteMontagem.h"
#include "statements/RelatoriosBalancete.h"

#include "platform/accounting/TCentros_TPCCMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/report/FuncoesReportGerador.h"
#include "platform/report/ReportIdiomas.h"
#include "platform/rtl/ListaObj.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Restores a data set's range, filter and sort when the lookup is done, so
// that a template function never leaves the clone in a state the next call
// (or the screen) does not expect.
struct EstadoClone {
    explicit EstadoClone(ClientDataSet &ds) : m_ds(ds) {}
    ~EstadoClone()
    {
        // A destructor that lets an exception out ends the program, so a failed restore is
        // swallowed here.
        try {
            m_ds.CancelRange();
            m_ds.SetFiltered(false);
            m_ds.SetFilter(QString());
            m_ds.SetIndexName(QStringLiteral("iPADRAO"));
        } catch (...) {
            // the clone may have lost the index; the next call sorts again
        }
    }
    ClientDataSet &m_ds;
};

// Expects the name in upper case. Null means the name is not a balance function, and Responde
// relies on that to choose its branch.
const char *colunaSaldo(const QString &funcaoUpper)
{
    if (funcaoUpper == u"SALATU_CTA")
        return "BDSALDO_ATUAL";
    if (funcaoUpper == u"SALANT_CTA")
        return "BDSALDO_ANTERIOR";
    if (funcaoUpper == u"SALMOV_CTA")
        return "BDMOVIMENTO";
    if (funcaoUpper == u"SALDEB_CTA")
        return "BDSALDO_DEB";
    if (funcaoUpper == u"SALCRE_CTA")
        return "BDSALDO_CRE";
    return nullptr;
}

// Reads a template parameter as a whole number. A missing or null one gives 0, so a balance
// function called without arguments looks for account 0.
int paramInteiro(const QVariantList &params, int i)
{
    if (i >= params.size() || params.at(i).isNull())
        return 0;
    const QVariant &v = params.at(i);
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>())
        return int(v.value<Currency>().toDouble());
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    // Text such as " 45 " is trimmed and gives 45; what does not read as an integer falls back to
    // QVariant's own conversion, which gives 0 for plain words.
    return ok ? n : v.toInt();
}

QString paramTexto(const QVariantList &params, int i)
{
    if (i >= params.size() || params.at(i).isNull())
        return QString();
    const QVariant &v = params.at(i);
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString();
    return v.toString();
}

} // namespace

TBalanceteFuncoes::TBalanceteFuncoes(QObject *owner) : QObject(owner) {}

// --- registration -------------------------------------------------------------------------------------------------

QList<DeclaracaoFuncaoBalancete> TBalanceteFuncoes::FuncoesBalancete()
{
    // Responde matches upper-cased names, so a function renamed in a declaration must be renamed
    // there too, or its calls stop being answered.
    const QString qzm = QStringLiteral("QZM");
    const QString cont = QStringLiteral("Contabilidade");
    return {
        {QStringLiteral("function getNiveisCC(prCODPLAPADRAO: integer; prContaCC: string): string;"), qzm,
         QStringLiteral("Retorna os Niveis de Centro de Custo")},
        {QStringLiteral("function GetTributacao: Integer"), qzm,
         QStringLiteral("Retorna a forma de tributação da empresa.")},
        {QStringLiteral("function ValorAtivo: String"), qzm,
         QStringLiteral("Retorna o saldo atual da primeira conta do grupo \"Ativo\".")},
        {QStringLiteral("function ValorPassivo: String"), qzm,
         QStringLiteral("Retorna o saldo atual da primeira conta do grupo \"Passivo\".")},
        {QStringLiteral("function ResultadoExercicio: String"), qzm,
         QStringLiteral("Retorna o saldo atual da primeira conta do grupo de \"despesas\".")},
        {QStringLiteral("function SALANT_CTA(Conta: Variant): String"), cont,
         QStringLiteral("Retorna o saldo anterior da conta.")},
        {QStringLiteral("function SALATU_CTA(Conta: Variant): String"), cont,
         QStringLiteral("Retorna o saldo atual da conta.")},
        {QStringLiteral("function SALMOV_CTA(Conta: Variant): String"), cont,
         QStringLiteral("Retorna o movimento da conta.")},
        {QStringLiteral("function SALDEB_CTA(Conta: Variant): String"), cont,
         QStringLiteral("Retorna o saldo a débito da conta.")},
        {QStringLiteral("function SALCRE_CTA(Conta: Variant): String"), cont,
         QStringLiteral("Retorna o saldo a crédito da conta.")},
        {QStringLiteral("function SALANT_FOR(Conta: Variant): String"), cont,
         QStringLiteral("Retorna o saldo anterior da fórmula.")},
        {QStringLiteral("function SALATU_FOR(Conta: Variant): String"), cont,
         QStringLiteral("Retorna o saldo atual da fórmula.")},
        {QStringLiteral("function SALMOV_FOR(Conta: Variant): String"), cont,
         QStringLiteral("Retorna o movimento da fórmula.")},
        // The amount in words, not a group balance: the description says so.
        {QStringLiteral("function GER_EXTENSO(Value: Variant): String"), qzm,
         QStringLiteral("Retorna o valor informado por extenso.")},
        {QStringLiteral("function NumeroLivroDiario: String"), qzm,
         QStringLiteral("Retorna o número preenchido no campo \"Número livro diário\".")},
        {QStringLiteral("function DataInicial: String"), qzm, QStringLiteral("Retorna a data inicial.")},
        {QStringLiteral("function DataFinal: String"), qzm, QStringLiteral("Retorna a data final.")},
    };
}

QList<DeclaracaoFuncaoBalancete> TBalanceteFuncoes::FuncoesExtenso()
{
    QList<DeclaracaoFuncaoBalancete> lista;
    for (const FuncaoReportGerador &f : WP_FUNCOES_REPORT_GERADOR_ZORV) {
        if (!f.declaracao || !*f.declaracao)
            continue;
        lista.append({QString::fromUtf8(f.declaracao), QString::fromUtf8(f.categoriaRegistro()),
                      QString::fromUtf8(f.descricaoRegistro())});
    }
    return lista;
}

QList<DeclaracaoFuncaoBalancete> TBalanceteFuncoes::FuncoesModelo()
{
    return {{DeclaracaoLinhasCentroCusto(), QStringLiteral("Zorvanta"),
             QStringLiteral("Retorna os centros de custo de uma conta, um por linha, na coluna informada.")}};
}

QList<DeclaracaoFuncaoBalancete> TBalanceteFuncoes::Funcoes()
{
    return FuncoesBalancete() + FuncoesExtenso() + FuncoesModelo();
}

// --- data sets ----------------------------------------------------------------------------------------------------

ClientDataSet *TBalanceteFuncoes::principal() const
{
    if (m_montagem) {
        // Dados may throw; here that means there is no main data set, and the balance look-ups
        // then answer zero.
        try {
            return &m_montagem->Dados();
        } catch (...) {
            return nullptr;
        }
    }
    return m_principal;
}

ClientDataSet *TBalanceteFuncoes::clone() const
{
    return m_montagem ? m_montagem->FCloneDAO() : m_clone;
}

// Reads from the main data set's current row which company and cost centre the look-ups must use.
// Without a row both outputs are 0 and the result is false; a missing field leaves its output at 0
// but still gives true.
bool TBalanceteFuncoes::blocoAtual(int &empresa, int &centroCusto) const
{
    empresa = 0;
    centroCusto = 0;
    ClientDataSet *ds = principal();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return false;
    // The clone holds the branch only with branch detail; the row's own
    // company otherwise.
    const char *campoEmpresa = m_op.ckFilial ? "BDCODEMPFILIAL" : "BDCODEMP";
    if (const auto f = ds->FindField(QString::fromLatin1(campoEmpresa)))
        empresa = int(f->AsInteger());
    if (const auto f = ds->FindField(u"BDCODTPCC"))
        centroCusto = int(f->AsInteger());
    return true;
}

QString TBalanceteFuncoes::formataValor(Currency valor)
{
    return valor.toString();
}

// --- answers ------------------------------------------------------------------------------------------------------

bool TBalanceteFuncoes::Responde(const QString &nome, const QVariantList &params, QVariant &resposta)
{
    // Templates may write the names in any case, since they are compared in upper case. A name
    // outside these branches returns false and leaves resposta untouched.
    const QString n = nome.toUpper();
    if (n == u"GETNIVEISCC") {
        resposta = getNiveisCC(paramInteiro(params, 0), paramTexto(params, 1));
        return true;
    }
    if (n == u"GETTRIBUTACAO") {
        resposta = m_op.formaTributacao;
        return true;
    }
    if (n == u"VALORATIVO" || n == u"VALORPASSIVO" || n == u"RESULTADOEXERCICIO") {
        resposta = getValorGrupo(n);
        return true;
    }
    if (colunaSaldo(n)) {
        resposta = getSaldosContas(n, paramInteiro(params, 0));
        return true;
    }
    if (n == u"SALATU_FOR" || n == u"SALANT_FOR" || n == u"SALMOV_FOR") {
        resposta = formataValor(Currency());
        return true;
    }
    if (n == u"GER_EXTENSO") {
        resposta = getValorExtenso(params.isEmpty() ? QVariant() : params.at(0));
        return true;
    }
    if (n == u"LINHASCENTROCUSTO") {
        ClientDataSet *detalhe = m_detalheCC;
        if (m_montagem) {
            try {
                detalhe = &m_montagem->LancamentosCC();
            } catch (...) {
                detalhe = nullptr;
            }
        }
        resposta = LinhasCentroCusto(detalhe, paramInteiro(params, 0), paramInteiro(params, 1), paramTexto(params, 2),
                                     m_op.rgImpContaCC);
        return true;
    }
    if (n == u"DATAINICIAL") {
        // An invalid date is answered with empty text; 5 March 2024 is answered as 05/03/2024.
        resposta = m_op.edDatIni.isValid() ? m_op.edDatIni.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        return true;
    }
    if (n == u"DATAFINAL") {
        resposta = m_op.edDatFin.isValid() ? m_op.edDatFin.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        return true;
    }
    return false;
}

// Adds one balance column over the clone rows whose company, cost centre and account match the
// current block. Two rows of 100.00 and 25.50 for account 50 give 125.50; no row gives zero.
QString TBalanceteFuncoes::getSaldosContas(const QString &funcao, int conta)
{
    const char *coluna = colunaSaldo(funcao.toUpper());
    Currency soma;
    ClientDataSet *ds = clone();
    if (!coluna || !ds || !ds->Active())
        return formataValor(soma);
    int empresa = 0, centroCusto = 0;
    if (!blocoAtual(empresa, centroCusto))
        return formataValor(soma);
    // Declared outside the try, so the clone is restored on leaving the method, whether or not the
    // look-up threw.
    EstadoClone estado(*ds);
    try {
        ds->CancelRange();
        ds->SetFiltered(false);
        // The range values are matched to the index fields by position, so the index must be set
        // first and the key must keep this order.
        ds->SetIndexFieldNames(QStringLiteral("BDCODEMP;BDCODTPCC;BDCODCTA"));
        const QVariantList chave{empresa, centroCusto, conta};
        ds->SetRange(chave, chave);
        const Field f = ds->FN(coluna);
        for (ds->First(); !ds->EOF(); ds->Next())
            soma += f.AsCurrency();
    } catch (...) {
        // the sum so far
    }
    return formataValor(soma);
}

// Filters the clone to one group inside the current block and takes the first row by
// classification, so it reads a single account and does not sum the group.
QString TBalanceteFuncoes::getValorGrupo(const QString &funcao)
{
    const QString n = funcao.toUpper();
    ClientDataSet *ds = clone();
    if (!ds || !ds->Active())
        return formataValor(Currency());
    int empresa = 0, centroCusto = 0;
    if (!blocoAtual(empresa, centroCusto))
        return formataValor(Currency());
    EstadoClone estado(*ds);
    const QString base = QStringLiteral("BDCODEMP = %1 and BDCODTPCC = %2").arg(empresa).arg(centroCusto);
    // An empty group counts as zero. Each call sets its own filter and goes back to the first row,
    // so the two calls in the subtraction below can run in either order.
    auto primeiroDoGrupo = [&](int grupo) {
        ds->SetFilter(base + QStringLiteral(" and BDGRPCTA = %1").arg(grupo));
        ds->SetFiltered(true);
        ds->First();
        return ds->EOF() ? Currency() : ds->FN("BDSALDO_ATUAL").AsCurrency();
    };
    // For RESULTADOEXERCICIO, 900.00 in group 3 and 650.00 in group 4 give 250.00.
    Currency valor;
    try {
        ds->CancelRange();
        ds->SetFiltered(false);
        // This sort decides which account is first: within a block, classification "1" comes
        // before "1.01".
        ds->SetIndexFieldNames(QStringLiteral("BDCODEMP;BDCODTPCC;BDCTALON"));
        if (n == u"VALORATIVO")
            valor = primeiroDoGrupo(0);
        else if (n == u"VALORPASSIVO")
            valor = primeiroDoGrupo(1);
        else if (n == u"RESULTADOEXERCICIO")
            valor = primeiroDoGrupo(3) - primeiroDoGrupo(4);
    } catch (...) {
        valor = Currency();
    }
    return formataValor(valor);
}

namespace {

// The words of an amount's absolute value, through the framework's boxed
// number; zero has no words.
QString extensoDoValor(Currency c)
{
    if (c.isZero())
        return QString();
    const TNumeric_Padrao_QZM numero(c.abs());
    return numero.GetExtenso();
}

} // namespace

QString TBalanceteFuncoes::getValorExtenso(const QString &valor)
{
    QString t = valor.trimmed();
    // Points are taken as thousands separators and removed before parsing, so "1.500" is read as
    // 1500. Text that does not parse gives an empty result.
    t.remove(u'.');
    const std::optional<Currency> c = Currency::tryParse(t);
    return c ? extensoDoValor(*c) : QString();
}

QString TBalanceteFuncoes::getValorExtenso(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    if (valor.metaType() == QMetaType::fromType<Currency>())
        return extensoDoValor(valor.value<Currency>());
    // Numbers are handled before the text route: 12.5 turned into text would lose its point there
    // and be read as 125.
    if (valor.metaType().id() == QMetaType::Double)
        return extensoDoValor(Currency::fromDouble(valor.toDouble()));
    return getValorExtenso(valor.toString());
}

// Builds one line for a cost centre and for the levels above it, as found in the plan. contaCC
// must hold the centre's numeric code, not its classification. No connection, a non-numeric code,
// an unknown centre or an empty classification gives empty text.
QString TBalanceteFuncoes::getNiveisCC(int plano, const QString &contaCC)
{
    if (!m_conexao)
        return QString();
    bool ok = false;
    const int codigo = contaCC.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    // The cost-centre manager lives for this call only.
    TCentros_TPCCMGR FCentrosDAO(nullptr, QString(), QString());
    FCentrosDAO.SetConnection(m_conexao);
    if (!FCentrosDAO.getConta(plano, codigo))
        return QString();
    const QString classificacao = FCentrosDAO.GetCTALON();
    if (classificacao.isEmpty())
        return QString();

    // The classification and every level above it.
    QStringList niveis{classificacao};
    // The loop ends when GetNivelAcimaConta returns an empty text. If it gives 1.02 and then 1 for
    // 1.02.003, the list holds all three.
    for (QString atual = classificacao; !atual.isEmpty();) {
        atual = TContasPlanosMGR::GetNivelAcimaConta(atual);
        if (!atual.isEmpty())
            niveis.append(atual);
    }
    FCentrosDAO.getContasNivel(plano, niveis);
    ClientDataSet &centros = FCentrosDAO.DataSet();
    // Done before the rows are read, so that the lines take the names it leaves in the set. It is
    // skipped when a secondary chart is chosen.
    if (m_op.idioma > 0 && m_op.planoSecundario == 0) {
        TPLANO_PADRAO_IDIOMASMGR idiomas;
        idiomas.GetTraduzNomeContas(centros, tptCentroCustos, plano, m_op.idioma, QStringLiteral("BDCODTPCC"),
                                    QStringLiteral("BDNOMTPCC"));
    }

    // The account-print choice applies only where the screen offers it
    // (cost-centre detail in the model "Centro de custo/Conta").
    const bool impContaHabilitado = m_op.ckCC && m_op.rgModeloCC == 0;
    const int imp = m_op.rgImpContaCC;
    // For centre 12, classification 1.02 and name ADM, choice 0 gives "12 - ADM", 1 gives "1.02 -
    // ADM" and 2 gives "12 - 1.02 - ADM". Where the choice does not apply, both parts are printed.
    const bool mostraCodigo = !impContaHabilitado || imp == 0 || imp == 2;
    const bool mostraClassificacao = !impContaHabilitado || imp == 1 || imp == 2;
    QStringList linhas;
    for (centros.First(); !centros.EOF(); centros.Next()) {
        const QString cod = centros.FN("BDCODTPCC").AsString();
        const QString cls = centros.FN("BDCTALON").AsString();
        const QString nome = centros.FN("BDNOMTPCC").AsString().toUpper();
        if (m_op.ckBalanceteMensal) {
            linhas << cod + QStringLiteral(" - ") + cls + QStringLiteral(" - ") + nome;
            continue;
        }
        QString linha;
        if (mostraCodigo)
            linha += cod + QStringLiteral(" - ");
        if (mostraClassificacao)
            linha += cls + QStringLiteral(" - ");
        linhas << linha + nome;
    }
    // A line break could split the CSV record, so the lines are set side by side, each followed by
    // a space, the last one too.
    if (m_tipo == ptCSV) {
        QString r;
        for (const QString &l : linhas)
            r += l + u' ';
        return r;
    }
    return linhas.join(u'\n');
}

// Field names are compared without regard to case. For another name the result is false and valor
// keeps what it held.
bool TBalanceteFuncoes::frxUserDataSetGetValue(const QString &nome, QVariant &valor) const
{
    if (nome.toUpper() == CampoGrupoEconomico().toUpper()) {
        valor = m_op.grupoEconomico;
        return true;
    }
    if (nome.compare(CampoExtenso(), Qt::CaseInsensitive) == 0) {
        valor = m_op.ckExtenso;
        return true;
    }
    return false;
}

} // namespace zorv
