/*
 * Splits a profit among a company's partners, works out the tax withheld from each share and posts
 * the distribution. The rows live in one dataset owned by the partners manager; loading, editing,
 * recalculating, checking and posting all act on it, and many of these methods work on whichever
 * row is current. The usual path loads the partners, obtains the value from an account balance, a
 * formula or the caller, divides it by percentage, then checks the rows and finally runs the
 * posting. The checks must come before the run, because they put rounding leftovers on a row and
 * fill the tax base that the run afterwards keeps or clears. The run asks its questions first and
 * then writes header, entries and log ahead of a single commit.
 */
#include "period_end/DistribuicaoLucros.h"

#include "period_end/TZORV_TDIST_LUCROMGR.h"
#include "platform/accounting/SaldoMatrizFilial.h"
#include "platform/accounting/TParserZorvanta.h"
#include "platform/accounting/TSociosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/CurrencyMeioPar.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QSqlQuery>

namespace zorv {

namespace {

const Currency kDistLucCem = Currency(100);
// What the law exempts from withholding a month of a partner up to; only
// the information messages name it, the rates live in their table.
const Currency kDistLucLimiteIsencao = Currency(50000);
// The month up to which the minutes of 2025 may still exempt a distribution.
constexpr int kDistLucUltimoMesAta = 202512;

Currency distLucCur(const ClientDataSet &ds, const char *campo) { return ds.FN(campo).AsCurrency(); }
int distLucInt(const ClientDataSet &ds, const char *campo) { return int(ds.FN(campo).AsInteger()); }

// Stores a value into its column and answers what the column holds, so the
// next step computes with exactly what the grid shows.
Currency distLucGrava(ClientDataSet &ds, const char *campo, Currency v)
{
    // The value is read back instead of returning v, because the field may hold it differently
    // from what was passed in.
    ds.FN(campo).SetAsCurrency(v);
    return ds.FN(campo).AsCurrency();
}

// valor × percentual ÷ 100, each step rounded to four places, ties to even.
Currency distLucParte(Currency valor, Currency percentual)
{
    // The product is formed first and rounded, then divided and rounded again. For example 10.01
    // at 33.3333 gives 333.6663 and then 3.3367. Three such shares add up to 10.0101, which is why
    // PodeIniciarProcesso has to place a leftover.
    return divideMeioPar(multiplicaMeioPar(valor, percentual), kDistLucCem);
}

// Turns whatever a grid editor delivers into a Currency. Null, invalid and unreadable input all
// give zero, so a caller can't tell them from a typed 0.
Currency distLucParaMoeda(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Currency();
    // Has to precede the switch: a Currency inside a variant has none of the numeric type ids
    // listed there and would otherwise take the detour through text.
    if (isCurrency(v))
        return v.value<Currency>();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Currency::fromDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Currency(v.toLongLong());
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    // Text goes through two parsers in a fixed order; tryParseDb sees only what tryParse refuses,
    // so a text both accept takes the meaning tryParse gives it.
    if (auto c = Currency::tryParse(t))
        return *c;
    if (auto c = Currency::tryParseDb(t))
        return *c;
    return Currency();
}

// A partner counts as foreign by either of two signs: the flag, stored as the text TRUE in any
// case or 1, or the city code reserved for places abroad. One sign is enough.
bool distLucSocioExterior(const ClientDataSet &ds)
{
    const QString ext = ds.FN("BDEXTERIORSOC").AsString().trimmed();
    return ext.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || ext == QLatin1String("1") ||
           distLucInt(ds, "BDCODCID") == kCidadeExterior;
}

// Recognises a CNPJ by its punctuated length: 14 digits plus two dots, a slash and a hyphen make
// 18, while a punctuated CPF has 14 characters. A CNPJ stored as bare digits is therefore not
// recognised.
bool distLucSocioCnpj(const ClientDataSet &ds) { return ds.FN("BDCGCCEISOC").AsString().length() == 18; }

// Needs a valid date; callers test the receipt date first. 10 February 2024 gives 29 February
// 2024.
QDate distLucUltimoDiaMes(const QDate &d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// The account (or participant) a row posts with: its override when set,
// else the partners register's.
int distLucPrimeiro(const ClientDataSet &ds, const char *sobrescrito, const char *cadastro)
{
    bool ok = false;
    // A result that does not convert to a number becomes 0, and the callers treat anything up to 0
    // as no account or participant registered.
    const int v = TSociosMGR::FirstOrDefault(ds.FN(sobrescrito).AsVariant(), ds.FN(cadastro).AsVariant()).toInt(&ok);
    return ok ? v : 0;
}

// Brings the filter of the grid back as it was, whatever happens.
class DistLucFiltro {
public:
    // The old filter text and state are copied in the initialiser list, before the body replaces
    // them. The dataset is held by reference and must outlive this object.
    DistLucFiltro(ClientDataSet &ds, const QString &filtro) : m_ds(ds), m_texto(ds.Filter()), m_ligado(ds.Filtered())
    {
        m_ds.SetFilter(filtro);
        m_ds.SetFiltered(true);
    }
    ~DistLucFiltro()
    {
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // program, even while another error is already unwinding. Filtering is switched off before
        // the old text returns and its old state is set last, so the saved text is never active
        // unless it was before.
        try {
            m_ds.SetFiltered(false);
            m_ds.SetFilter(m_texto);
            m_ds.SetFiltered(m_ligado);
        } catch (...) {
        }
    }
    DistLucFiltro(const DistLucFiltro &) = delete;
    DistLucFiltro &operator=(const DistLucFiltro &) = delete;

private:
    ClientDataSet &m_ds;
    QString m_texto;
    bool m_ligado;
};

} // namespace

TDistribuicaoLucros::TDistribuicaoLucros(Connection &c, TSociosMGR &socios) : m_c(c), m_mgr(socios) {}

TDistribuicaoLucros::~TDistribuicaoLucros() = default;

// Hands out the manager's own dataset, not a copy: edits and cursor moves made through it are seen
// by the manager and by every other method here, and const methods can move the cursor too.
ClientDataSet &TDistribuicaoLucros::Linhas() const { return *m_mgr.Socios(); }

QString TDistribuicaoLucros::nomeUsuario(const TOpcoesDistribuicao &o) const
{
    // Order of preference: the name given in the options, then the host's full name, then its
    // short user name.
    if (!o.nomeUsuario.isEmpty())
        return o.nomeUsuario;
    const HostGlobals &g = hostGlobals();
    return g.WP_NOMECOMPLETOUSUARIO.isEmpty() ? g.WP_NOMEUSUARIO : g.WP_NOMECOMPLETOUSUARIO;
}

// --- the grid ---------------------------------------------------------------------------------------

void TDistribuicaoLucros::CarregaSocios(const TOpcoesDistribuicao &o, bool primeira)
{
    // Emptied first so that a failure while opening the partners does not leave the previous
    // company's codes behind.
    m_socios.clear();
    // The quota view answers for the manager's competence: the host's month
    // while nothing is chosen yet, then the month that closes the period.
    int competencia = 0;
    if (primeira || !o.dataFinal.isValid())
        competencia = hostGlobals().WP_REFERENCIA > 0 ? hostGlobals().WP_REFERENCIA : GetRefMicro();
    else
        competencia = GetRefMicro(o.dataFinal);
    // Must come before the opening call, since the rows are fetched for the competence set here.
    m_mgr.SetCompentencia(competencia);
    m_mgr.AbreSociosDistribuicao(o.empresa, o.dataInicial, !primeira);

    ClientDataSet &ds = Linhas();
    QStringList codigos;
    // Collecting the codes moves the cursor to the end, so the current row is remembered and
    // restored. At this point the list holds the code of each loaded row; the checks and the run
    // later narrow it to partners with a positive share.
    const ClientDataSet::Bookmark onde = ds.GetBookmark();
    for (ds.First(); !ds.EOF(); ds.Next())
        codigos << QString::number(ds.FN("BDCODSOC").AsInteger());
    if (onde)
        ds.GotoBookmark(onde);
    m_socios = codigos.join(QLatin1Char(','));

    static const std::pair<const char *, const char *> agregados[] = {
        {"BDSOMA_PERSOC", "SUM(BDPERSOC)"},          {"BDSOMA_MOVIMENTO", "SUM(BDMOVIMENTO)"},
        {"BDSOMA_CONVENIO", "SUM(BDCONVENIO)"},      {"BDSOMA_LIQUIDO", "SUM(BDLIQUIDO)"},
        {"BDSOMA_LANCPLANSAU", "SUM(BDVAL_TOTAL_LANC)"}, {"BDSOMA_IRRF", "SUM(BDIRRF)"},
        {"BDSOMA_IRRFANT", "SUM(BDIRRFANT)"},
    };
    // Loading can happen repeatedly on the same dataset, so each total is removed before it is
    // added again instead of piling up under the same name.
    for (const auto &[nome, expressao] : agregados) {
        ds.RemoveAggregate(QString::fromLatin1(nome));
        ds.AddAggregate(QString::fromLatin1(nome), QString::fromLatin1(expressao));
    }
}

// Evaluates the formula four times per company, for earlier and current credits and debits, and
// adds up the companies before any subtraction. The group then decides the sign and the balance
// type picks the result. An empty company list means just the company of the distribution.
Currency TDistribuicaoLucros::valorFormula(const TOpcoesDistribuicao &o, int grupo, const QString &formula,
                                           TInconsistencias_QZM *inc)
{
    QList<int> empresas = o.empresasSaldo;
    if (empresas.isEmpty())
        empresas << o.empresa;
    // The option counts the books from 0 while the parser, the balance calculation and the posting
    // expect them from 1; ValorSaldo and Processo add the same 1.
    const int livro = o.contabilizacao + 1;
    Currency creAnt, debAnt, debAtu, creAtu;
    for (int empresa : empresas) {
        TParserZorvanta p(nullptr, inc, &m_c);
        p.DREFields.bdCODEMP = QString::number(empresa);
        p.DREFields.bdDATINI = o.dataInicial;
        p.DREFields.bdDATFIN = o.dataFinal;
        p.DREFields.bdCONTABILIZACAO = livro;
        p.CalcParams.Contabilizacao = livro;
        p.CalcParams.Ignore_CODEMP = false;
        p.CalcParams.IgnoraZeramento = o.ignoraZeramento;
        p.setSaldo(nullptr, QString::number(empresa), QString(), o.dataInicial, o.dataFinal, livro,
                   o.ignoraZeramento);
        p.SetSource(formula);
        try {
            // The four runs share one parser, so the calculation type has to be set before each
            // run. Taking the absolute value makes every sum a magnitude; the side is applied only
            // once, in the subtraction after the loop.
            const auto roda = [&](TSaldoPZrv tipo) {
                p.CalcParams.Tipo_Calculo = tipo;
                p.pLimpaFormCalculadas();
                return p.Run().abs();
            };
            creAnt += roda(psCreAnt);
            debAnt += roda(psDebAnt);
            debAtu += roda(psDebAtu);
            creAtu += roda(psCreAtu);
        } catch (const EFormula &e) {
            // Without a list to report to, the formula error goes on to the caller. With one, it
            // is recorded with its position and the whole result is zero: sums already gathered
            // from earlier companies are dropped rather than returned as a partial balance.
            if (!inc)
                throw;
            inc->Add_Erro(QStringLiteral("Conta base %1: fórmula \"%2\", posição %3: %4")
                              .arg(o.contaBase)
                              .arg(formula)
                              .arg(e.posicao())
                              .arg(e.mensagem()));
            return Currency();
        }
    }
    // Groups 1 to 3 are read as credit minus debit, the others the other way round. With current
    // credits 500, current debits 200, earlier credits 1000 and earlier debits 300, group 2 gives
    // a movement of 300, an earlier balance of 700 and a current balance of 1000.
    const bool credora = grupo >= 1 && grupo <= 3;
    const Currency movimento = credora ? creAtu - debAtu : debAtu - creAtu;
    const Currency anterior = credora ? creAnt - debAnt : debAnt - creAnt;
    switch (o.tipoSaldo) {
    case tsdMovimento:
        return movimento;
    case tsdAtual:
        return movimento + anterior;
    case tsdAnterior:
        return anterior;
    default:
        return Currency();
    }
}

// Finds the value to distribute. Sources are tried in a fixed order: the informed value, then the
// formula of the base account, then the balance of the posting account. With neither account set,
// the informed value is returned.
Currency TDistribuicaoLucros::ValorSaldo(const TOpcoesDistribuicao &o, TInconsistencias_QZM *inc)
{
    Currency valor = o.valor;
    // The informed value counts only for a real company with a default configuration; otherwise it
    // starts as zero, and that zero is also what the early return below hands back.
    if (o.empresa <= 0 || !o.possuiConfigPadrao)
        valor = Currency();
    if (o.empresa <= 0 || o.tipoSaldo == tsdValorInformado)
        return valor;

    int plano = o.chartOfAccounts;
    if (plano <= 0)
        plano = Sql::scalar(m_c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?"), {o.empresa})
                    .toInt();

    // The base account wins over the posting account even when both are set. If its row is not
    // found or has an empty formula the answer is zero, with no fall back to the posting account.
    if (o.contaBase > 0) {
        QSqlQuery q = Sql::query(
            m_c, QStringLiteral("SELECT BDFORMULA, BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
            {plano, o.contaBase});
        QString formula;
        int grupo = 0;
        if (q.next()) {
            formula = q.value(0).toString().trimmed();
            grupo = q.value(1).toInt();
        }
        q.finish();
        return formula.isEmpty() ? Currency() : valorFormula(o, grupo, formula, inc);
    }

    if (o.conta > 0) {
        ParametrosSaldoMatrizFilial p;
        p.empresa = o.empresa;
        p.empresas = o.empresasSaldo;
        p.contas = {o.conta};
        p.dataInicial = o.dataInicial;
        p.dataFinal = o.dataFinal;
        p.ignoraZeramento = o.ignoraZeramento;
        p.livro = o.contabilizacao + 1;
        const ResultadoSaldoMatrizFilial r = SaldoMatrizFilial::Calcula(m_c, p);
        // The kept balances are debit minus credit; the profit to distribute
        // sits on an account of credit nature (equity), so it is read on the
        // account's side as the formula path does.
        const int grupo = Sql::scalar(m_c,
                                      QStringLiteral("SELECT BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                                     "AND BDCODTPLA = ?"),
                                      {plano, o.conta})
                              .toInt();
        const bool credora = grupo >= 1 && grupo <= 3;
        Currency v;
        switch (o.tipoSaldo) {
        case tsdMovimento:
            v = r.movimento();
            break;
        case tsdAtual:
            v = r.atual;
            break;
        case tsdAnterior:
            v = r.anterior;
            break;
        default:
            break;
        }
        // A balance of 300 in debit and 800 in credit arrives as -500; on an account of groups 1
        // to 3 it is returned as 500, the same sign valorFormula would give.
        return credora ? -v : v;
    }
    return valor;
}

// Works out the withholding for a new payment M when B has already been paid in the same month.
// The rate is a fraction, not a percentage, since the product is not divided by 100. The rate
// function is passed in, so the rule itself needs no database.
Currency TDistribuicaoLucros::CalculaIrrf(const std::function<Currency(Currency)> &taxa, Currency B, Currency M)
{
    // B alone already reaches a taxed band, so its tax is taken as settled and only M is charged.
    // Supposing a rate of 0.1 above 50,000, B = 60,000 and M = 10,000 give 1,000.
    if (const Currency t = taxa(B); t.isPositive())
        return multiplicaMeioPar(M, t);
    // The month becomes taxable through this payment, so the earlier untaxed part is charged as
    // well. Under the same supposed rate, B = 40,000 and M = 20,000 give 6,000, a tenth of the
    // full 60,000.
    if (const Currency t = taxa(B + M); t.isPositive())
        return multiplicaMeioPar(B + M, t);
    // Matters only when neither B nor the sum has a rate but M alone does, for instance when B is
    // negative. With B at zero the previous test has already given the same answer.
    if (const Currency t = taxa(M); t.isPositive())
        return multiplicaMeioPar(M, t);
    return Currency();
}

QDate TDistribuicaoLucros::dataRecibo(const TOpcoesDistribuicao &o)
{
    // Withholding follows the date of the receipt; the end of the period stands in while no
    // receipt date is chosen. Both can be invalid, so the callers that derive a month from it test
    // it first.
    return o.dataRecibo.isValid() ? o.dataRecibo : o.dataFinal;
}

Currency TDistribuicaoLucros::taxa(const TOpcoesDistribuicao &o, int socio, Currency valor) const
{
    return m_mgr.RetornaTaxaIrrfSocioEmp(o.cidadeEmpresa, o.empresa, socio, valor, dataRecibo(o));
}

Currency TDistribuicaoLucros::irrfLinha(const TOpcoesDistribuicao &o, int socio, Currency M) const
{
    const QDate r = dataRecibo(o);
    if (!r.isValid())
        return Currency();
    // Takes in the whole calendar month of the receipt, including days after it, so distributions
    // already recorded later in that month also count towards the band.
    const Currency B = m_mgr.BasesAnteriores(o.empresa, socio, QDate(r.year(), r.month(), 1), distLucUltimoDiaMes(r));
    return CalculaIrrf([&](Currency v) { return taxa(o, socio, v); }, B, M);
}

Currency TDistribuicaoLucros::irrfAnterior(const TOpcoesDistribuicao &o, int socio) const
{
    const QDate r = dataRecibo(o);
    if (!r.isValid())
        return Currency();
    const Currency a = m_mgr.IrrfACompensar(o.empresa, socio, GetRefMicro(r));
    // A negative amount is treated as nothing to carry over, so the net can't grow through
    // compensation.
    return a.isPositive() ? a : Currency();
}

// Takes the carried IRRF out of the net of the current row. The row must be in edit mode, and both
// BDIRRFANT and BDLIQUIDO must have been rebuilt just before, as the two recalculations do; a
// second call on the same figures would deduct it twice.
void TDistribuicaoLucros::ajustaIrrfAnterior()
{
    ClientDataSet &ds = Linhas();
    const Currency anterior = distLucCur(ds, "BDIRRFANT");
    if (!anterior.isPositive())
        return;
    const Currency liquido = distLucCur(ds, "BDLIQUIDO");
    if (!liquido.isPositive()) {
        // Nothing is paid out of which to compensate: the carried IRRF waits
        // for the next payment (a negative net already owes IRRF itself).
        distLucGrava(ds, "BDIRRFANT", Currency());
    } else if (anterior > liquido) {
        // No more is compensated than the net can bear. A carried 1,200 against a net of 900
        // becomes 900 with a net of 0; a carried 200 against 900 stays 200 and leaves 700.
        distLucGrava(ds, "BDIRRFANT", liquido);
        distLucGrava(ds, "BDLIQUIDO", Currency());
    } else {
        distLucGrava(ds, "BDLIQUIDO", liquido - anterior);
    }
}

// Rebuilds every row from its percentage and the total value, so a share typed by hand is
// replaced. Each figure uses the ones stored before it: share, withholding, deductions, net and
// last the compensation. The cursor ends on the first row.
void TDistribuicaoLucros::RecalculaTodos(const TOpcoesDistribuicao &o)
{
    ClientDataSet &ds = Linhas();
    if (!ds.Active())
        return;
    ds.DisableControls();
    try {
        for (ds.First(); !ds.EOF(); ds.Next()) {
            ds.Edit();
            const int socio = distLucInt(ds, "BDCODSOC");
            distLucGrava(ds, "BDIRRFANT", irrfAnterior(o, socio));
            const Currency M = distLucGrava(ds, "BDMOVIMENTO", distLucParte(o.valor, distLucCur(ds, "BDPERSOC")));
            const Currency irrf = distLucGrava(ds, "BDIRRF", irrfLinha(o, socio, M));
            const Currency convenio = distLucCur(ds, "BDCONVENIO");
            const Currency H = ValorLancamentosPlanoSaude(o.empresa, distLucInt(ds, "BDLANCPLANSAU"), socio);
            // With a value of 10,000, a percentage of 40, an agreement of 150, no withholding and
            // health plan entries of 50, the share is 4,000 and the net 3,800.
            const Currency liquido = M - convenio - irrf - H;
            // A share of 100 with an agreement of 300 and no withholding would give -200, so the
            // deductions are cleared and the net is 100. When there is withholding, a net of zero
            // or below is kept instead, as verificaContasIrrf later asks for the compensation
            // account on a negative one.
            if (!irrf.isPositive() && !liquido.isPositive()) {
                // Not enough to cover the deductions and nothing withheld:
                // the partner is paid the whole division value.
                distLucGrava(ds, "BDCONVENIO", Currency());
                ds.FN("BDLANCPLANSAU").SetAsInteger(0);
                distLucGrava(ds, "BDVAL_TOTAL_LANC", Currency());
                distLucGrava(ds, "BDIRRF", Currency());
                distLucGrava(ds, "BDLIQUIDO", M);
            } else {
                distLucGrava(ds, "BDVAL_TOTAL_LANC", H);
                distLucGrava(ds, "BDLIQUIDO", liquido);
            }
            ajustaIrrfAnterior();
            ds.Post();
        }
        ds.First();
    } catch (...) {
        // The failing row may or may not still be open, depending on where the error arose, so its
        // state is checked before cancelling. Rows posted earlier in the loop keep their new
        // figures, and the controls are enabled again before the error goes on.
        if (ds.State() == dsEdit || ds.State() == dsInsert)
            ds.Cancel();
        ds.EnableControls();
        throw;
    }
    ds.EnableControls();
}

// Brings the current row into line after one cell was edited. Only four columns trigger it: share
// and percentage derive each other and renew the withholding, while the two deduction columns
// leave share and withholding alone and change just the net. Any other column leaves the row
// untouched.
void TDistribuicaoLucros::RecalculaLinha(const TOpcoesDistribuicao &o, const QString &colunaEditada)
{
    ClientDataSet &ds = Linhas();
    const QString coluna = colunaEditada.toUpper();
    const bool movimento = coluna == QLatin1String("BDMOVIMENTO");
    const bool percentual = coluna == QLatin1String("BDPERSOC");
    if (!movimento && !percentual && coluna != QLatin1String("BDCONVENIO") && coluna != QLatin1String("BDLANCPLANSAU"))
        return;
    if (!ds.Active() || ds.IsEmpty())
        return;
    ds.Edit();
    try {
        const int socio = distLucInt(ds, "BDCODSOC");
        distLucGrava(ds, "BDIRRFANT", irrfAnterior(o, socio));
        Currency M = distLucCur(ds, "BDMOVIMENTO");
        Currency irrf = distLucCur(ds, "BDIRRF");
        if (movimento) {
            // The reverse of distLucParte: 2,500 out of 10,000 gives 25. The test for a positive
            // value also prevents a division by zero.
            distLucGrava(ds, "BDPERSOC",
                         o.valor.isPositive() ? divideMeioPar(multiplicaMeioPar(M, kDistLucCem), o.valor) : Currency());
            irrf = distLucGrava(ds, "BDIRRF", irrfLinha(o, socio, M));
        } else if (percentual) {
            M = distLucGrava(ds, "BDMOVIMENTO", distLucParte(o.valor, distLucCur(ds, "BDPERSOC")));
            irrf = distLucGrava(ds, "BDIRRF", irrfLinha(o, socio, M));
        }
        // The net is rebuilt from the row's figures every time (never from
        // the net shown, which already had the carried IRRF taken out).
        const Currency H = ValorLancamentosPlanoSaude(o.empresa, distLucInt(ds, "BDLANCPLANSAU"), socio);
        distLucGrava(ds, "BDVAL_TOTAL_LANC", H);
        distLucGrava(ds, "BDLIQUIDO", M - irrf - distLucCur(ds, "BDCONVENIO") - H);
        ajustaIrrfAnterior();
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
}

// Calculated columns and the partner's name are closed in every case. The agreement value and the
// health plan entry shut each other out: while one is filled in, the other can't be edited, so a
// row edited through the grid deducts one of them at most.
bool TDistribuicaoLucros::PodeEditar(const QString &coluna) const
{
    const QString c = coluna.toUpper();
    if (c == QLatin1String("BDNOMSOC") || c == QLatin1String("BDIRRF") || c == QLatin1String("BDIRRFANT") ||
        c == QLatin1String("BDLIQUIDO"))
        return false;
    ClientDataSet &ds = Linhas();
    if (!ds.Active() || ds.IsEmpty())
        return true;
    if (c == QLatin1String("BDCONVENIO"))
        return distLucInt(ds, "BDLANCPLANSAU") <= 0;
    if (c == QLatin1String("BDLANCPLANSAU"))
        return !distLucCur(ds, "BDCONVENIO").isPositive();
    return true;
}

// Judges a typed value against the current row before it is stored. It changes nothing and answers
// with the message to show, or with an empty text when the value is accepted; columns without a
// rule and an empty grid are accepted too.
QString TDistribuicaoLucros::ValidaCelula(const TOpcoesDistribuicao &o, const QString &coluna,
                                         const QVariant &valor) const
{
    static const QString invalido = QStringLiteral("Valor inválido!");
    ClientDataSet &ds = Linhas();
    const QString c = coluna.toUpper();
    if (!ds.Active() || ds.IsEmpty())
        return QString();
    const int socio = distLucInt(ds, "BDCODSOC");
    if (c == QLatin1String("BDPERSOC")) {
        const Currency v = distLucParaMoeda(valor);
        if (v.isNegative() || v > kDistLucCem)
            return invalido;
        // The percentage is first turned into the share it would produce. With a value of 1,000
        // and an agreement of 150, 10 per cent gives 100 and is refused, while 15 per cent gives
        // exactly 150 and passes.
        if (distLucCur(ds, "BDCONVENIO") > distLucParte(o.valor, v))
            return QStringLiteral("Valor do pencentual inferior ao valor do convênio!");
    } else if (c == QLatin1String("BDMOVIMENTO")) {
        const Currency v = distLucParaMoeda(valor);
        if (v.isNegative() || v > o.valor)
            return invalido;
        if (v < distLucCur(ds, "BDCONVENIO"))
            return QStringLiteral("Valor da divisão inferior ao valor do convênio!");
        if (v < ValorLancamentosPlanoSaude(o.empresa, distLucInt(ds, "BDLANCPLANSAU"), socio))
            return QStringLiteral("Valor da divisão inferior ao valor dos lançamentos!");
    } else if (c == QLatin1String("BDCONVENIO")) {
        const Currency v = distLucParaMoeda(valor);
        if (v.isNegative() || v > o.valor)
            return invalido;
        if (v > distLucCur(ds, "BDMOVIMENTO"))
            return QStringLiteral("Valor do convênio superior ao valor da divisão!");
    } else if (c == QLatin1String("BDLANCPLANSAU")) {
        bool ok = true;
        // Null or blank means that no entry is chosen and becomes 0, which is accepted just below.
        // Text that is not a whole number clears ok and is refused.
        const qint64 chave = valor.isNull() || valor.toString().trimmed().isEmpty() ? 0 : valor.toLongLong(&ok);
        if (!ok)
            return invalido;
        if (chave <= 0)
            return QString();
        QSqlQuery q = Sql::query(
            m_c, QStringLiteral("SELECT BDCODSOC FROM QJF_EMP_TLAN_PLASAUDE WHERE BDCODEMP = ? AND BDCHAVE = ?"),
            {o.empresa, chave});
        if (!q.next())
            return invalido;
        const int socioLancamento = q.value(0).toInt();
        q.finish();
        // The entry exists for this company but may belong to another partner, whose expenses must
        // not be deducted from this one's share.
        if (socioLancamento != socio)
            return QStringLiteral("Sócio do lançamento difere do sócio selecionado!");
        const Currency H = ValorLancamentosPlanoSaude(o.empresa, int(chave), socio);
        if (H > o.valor || H > distLucCur(ds, "BDMOVIMENTO"))
            return QStringLiteral("Valor dos lançamentos superior ao valor da divisão!");
    }
    return QString();
}

// Clears the figures of a range of rows, given from 0 with both ends included. Limits outside the
// grid are pulled in: with five rows, -1 to 9 clears rows 0 to 4. If the range ends up reversed,
// the loop does not run.
void TDistribuicaoLucros::Zera(int primeiraLinha, int ultimaLinha)
{
    ClientDataSet &ds = Linhas();
    if (!ds.Active() || ds.IsEmpty())
        return;
    const int total = ds.RecordCount();
    primeiraLinha = qMax(0, primeiraLinha);
    ultimaLinha = qMin(total - 1, ultimaLinha);
    const ClientDataSet::Bookmark onde = ds.GetBookmark();
    ds.DisableControls();
    try {
        for (int i = primeiraLinha; i <= ultimaLinha; ++i) {
            // Record numbers start at 1, while the range passed in starts at 0.
            ds.SetRecNo(i + 1);
            ds.Edit();
            for (const char *campo :
                 {"BDPERSOC", "BDMOVIMENTO", "BDCONVENIO", "BDLIQUIDO", "BDIRRF", "BDIRRFANT", "BDVAL_TOTAL_LANC"})
                ds.FN(campo).SetAsCurrency(Currency());
            ds.FN("BDLANCPLANSAU").SetAsInteger(0);
            ds.Post();
        }
    } catch (...) {
        if (ds.State() == dsEdit)
            ds.Cancel();
        ds.EnableControls();
        throw;
    }
    if (onde)
        ds.GotoBookmark(onde);
    ds.EnableControls();
}

Currency TDistribuicaoLucros::ValorLancamentosPlanoSaude(int empresa, int chave, int socio) const
{
    // A row with no entry chosen holds key 0 and so costs nothing, without asking the manager.
    if (empresa <= 0 || chave <= 0)
        return Currency();
    return m_mgr.ValorLancamentosPlanoSaude(empresa, chave, socio);
}

// --- the checks before the run ------------------------------------------------------------------------

bool TDistribuicaoLucros::InformaIsencao(const TOpcoesDistribuicao &o)
{
    ClientDataSet &ds = Linhas();
    if (!ds.Active())
        return false;
    const bool empresaExterior = o.cidadeEmpresa == kCidadeExterior;
    const ClientDataSet::Bookmark onde = ds.GetBookmark();
    bool mostrou = false;
    // Stops at the first row that calls for a message, so the user sees one at most, and the limit
    // itself triggers none: exactly 50,000.00 is not above it. Foreign partners of a domestic
    // company are passed over. The result only tells whether a message appeared; the checks ignore
    // it.
    for (ds.First(); !ds.EOF() && !mostrou; ds.Next()) {
        const Currency M = distLucCur(ds, "BDMOVIMENTO");
        if (empresaExterior && M > kDistLucLimiteIsencao) {
            DlgInfOk(nomeUsuario(o) + QStringLiteral(", o valor da distribuição de lucros é superior a ^R$ 50.000,00, "
                                                     "porém para empresas do Exterior não há retenção de IR, conforme a "
                                                     "legislação vigente."));
            mostrou = true;
        } else if (distLucSocioExterior(ds)) {
            continue;
        } else if (distLucSocioCnpj(ds) && M > kDistLucLimiteIsencao) {
            DlgInfOk(nomeUsuario(o) + QStringLiteral(", o valor da distribuição de lucros é superior a ^R$ 50.000,00, "
                                                     "porém para sócios pessoa jurídica (CNPJ) não há retenção de IR, "
                                                     "conforme a legislação vigente."));
            mostrou = true;
        }
    }
    if (onde)
        ds.GotoBookmark(onde);
    return mostrou;
}

int TDistribuicaoLucros::planoContas(const TOpcoesDistribuicao &o) const
{
    if (o.chartOfAccounts > 0)
        return o.chartOfAccounts;
    return Sql::scalar(m_c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?"), {o.empresa})
        .toInt();
}

bool TDistribuicaoLucros::exigeParticipante(int plano, int conta) const
{
    return Sql::scalar(m_c,
                       QStringLiteral("SELECT BDPARTICIPANTE FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                       {plano, conta})
               .toInt() == 1;
}

// Checks the tax accounts of the current row and adds warnings to the list, which must not be
// null. Any withholding needs an account for the retained tax. The compensation account is needed
// when carried tax is being used, or when there is withholding and the net is negative.
void TDistribuicaoLucros::verificaContasIrrf(TInconsistencias_QZM *inc) const
{
    ClientDataSet &ds = Linhas();
    const QString socio = ds.FN("BDCODSOC").AsString() + QStringLiteral(" - ") + ds.FN("BDNOMSOC").AsString();
    const Currency irrf = distLucCur(ds, "BDIRRF");
    if (!irrf.isZero() && distLucPrimeiro(ds, "bdCodIRRFCred", "BDIRRETIDO") <= 0)
        inc->Add_Atencao(QStringLiteral("Não há conta de IR retido na fonte cadastrada no sócio ") + socio +
                         QStringLiteral(" para a distribuição"));
    if (((!irrf.isZero() && distLucCur(ds, "BDLIQUIDO").isNegative()) || distLucCur(ds, "BDIRRFANT").isPositive()) &&
        distLucPrimeiro(ds, "bdCodIRSocAtivo", "BDIRACOMPENSAR") <= 0)
        inc->Add_Atencao(QStringLiteral("Não há conta saldo de IR a compensar do sócio (Ativo) cadastrada no sócio ") +
                         socio + QStringLiteral(" para a distribuição"));
}

// Leaves the cursor at the end of the grid, so callers have to position it again before they rely
// on a current row.
QString TDistribuicaoLucros::codigosComValor() const
{
    ClientDataSet &ds = Linhas();
    QStringList codigos;
    for (ds.First(); !ds.EOF(); ds.Next())
        if (distLucCur(ds, "BDMOVIMENTO").isPositive())
            codigos << QString::number(ds.FN("BDCODSOC").AsInteger());
    return codigos.join(QLatin1Char(','));
}

// Decides whether the run may start, and prepares the rows for it on the way. Missing basics end
// it at once; problems in totals or accounts are gathered in the list, so that the user gets them
// together at the end.
bool TDistribuicaoLucros::PodeIniciarProcesso(const TOpcoesDistribuicao &o, TInconsistencias_QZM *inc,
                                              const std::function<bool()> &verificacaoBase)
{
    TInconsistencias_QZM propria;
    // With a list of its own standing in for a null one, everything below can report without
    // testing the pointer.
    if (!inc)
        inc = &propria;
    ClientDataSet &ds = Linhas();
    InformaIsencao(o);
    if (verificacaoBase && !verificacaoBase())
        return false;

    inc->Clear();
    if (o.conta <= 0) {
        DlgWarOk(QStringLiteral("Informe a conta para contabilização!"));
        return false;
    }
    if (!o.valor.isPositive()) {
        DlgWarOk(QStringLiteral("O valor para contabilização não pode ser 0!"));
        return false;
    }
    if (!ds.Active())
        return false;

    // Totals: what the rows add up to against the value and 100 %.
    Currency soma, percentual;
    bool liquidoZerado = false;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        soma += distLucCur(ds, "BDMOVIMENTO");
        percentual += distLucCur(ds, "BDPERSOC");
        if (distLucCur(ds, "BDLIQUIDO").isZero() && distLucInt(ds, "BDLANCPLANSAU") > 0)
            liquidoZerado = true;
    }
    // The rest goes to one row: from the last backwards, the first whose
    // column is not zero (the first row when all are).
    const auto ultimaCom = [&](const char *campo) {
        for (ds.Last(); !ds.BOF(); ds.Prior())
            if (!distLucCur(ds, campo).isZero())
                return;
        ds.First();
    };
    // The order of these cases matters. A row with health plan entries and a zero net stops the
    // run first; then a total that fits neither in value nor in percentage. If just one of the two
    // disagrees, the difference counts as rounding and is corrected on one row.
    if (liquidoZerado) {
        inc->Add_Atencao(QStringLiteral("Processo não realizado pois o Valor líquido está zerado"));
    } else if (o.valor != soma && percentual != kDistLucCem) {
        inc->Add_Atencao(QStringLiteral("O valor para execução do processo não fecha 100%"));
    } else if (o.valor != soma && !ds.IsEmpty()) {
        ultimaCom("BDMOVIMENTO");
        // The leftover may be negative. If the shares of 10.01 are stored as three times 3.3367,
        // they add up to 10.0101, and the last row drops by 0.0001 to 3.3366. Net and share move
        // by the same amount.
        const Currency resto = o.valor - soma;
        ds.Edit();
        distLucGrava(ds, "BDMOVIMENTO", distLucCur(ds, "BDMOVIMENTO") + resto);
        distLucGrava(ds, "BDLIQUIDO", distLucCur(ds, "BDLIQUIDO") + resto);
        // Reached when the shares match the value but the percentages do not, as with three shares
        // of 33.3333 making 99.9999; the last filled percentage becomes 33.3334 and no money
        // moves.
        ds.Post();
    } else if (percentual != kDistLucCem && !ds.IsEmpty()) {
        ultimaCom("BDPERSOC");
        ds.Edit();
        distLucGrava(ds, "BDPERSOC", distLucCur(ds, "BDPERSOC") + (kDistLucCem - percentual));
        ds.Post();
    }

    m_socios = codigosComValor();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        ds.Edit();
        // Done after the leftover has been placed, so the base equals the final share. Processo
        // later clears it for the rows that must not report one.
        distLucGrava(ds, "BDBASECALC", distLucCur(ds, "BDMOVIMENTO"));
        ds.Post();
    }

    const QDate recibo = dataRecibo(o);
    const int plano = planoContas(o);
    // Periods ending up to December 2025 are left out here because Processo may still wipe their
    // withholding, depending on the user's answer; it makes the same account check after that
    // answer.
    const bool contasIrrf = o.dataFinal.isValid() && GetRefMicro(o.dataFinal) > kDistLucUltimoMesAta;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        if (!distLucCur(ds, "BDPERSOC").isPositive())
            continue;
        const int codigo = distLucInt(ds, "BDCODSOC");
        const QString nome = ds.FN("BDNOMSOC").AsString();
        const QString socio = QString::number(codigo) + QStringLiteral(" - ") + nome;

        // Receipts already issued later in the same month were taxed without
        // this one: their IRRF must be worked out again.
        if (recibo.isValid() && recibo < distLucUltimoDiaMes(recibo)) {
            const Currency posteriores =
                m_mgr.BasesAnteriores(o.empresa, codigo, recibo.addDays(1), distLucUltimoDiaMes(recibo));
            if (posteriores.isPositive() && taxa(o, codigo, posteriores).isPositive())
                DlgInfOk(nomeUsuario(o) +
                         QStringLiteral(", você está gerando um recibo com data anterior aos recibos já emitidos para o “") +
                         nome + QStringLiteral("”. ") + QLatin1Char('\n') +
                         QStringLiteral("Portanto, é altamente recomendável que sejam excluídos os recibos posteriores a "
                                        "data deste recibo, para que seja apurado novamente o valor do IRRF para caso "
                                        "tenha retenção na distribuição dos lucros."));
        }

        const int conta = distLucPrimeiro(ds, "BDCREDITO", "BDCODCTA");
        if (conta <= 0)
            inc->Add_Atencao(QStringLiteral("Não há conta cadastrada no sócio ") + socio +
                             QStringLiteral(" para a distribuição"));
        else if (distLucPrimeiro(ds, "BDTERCRE", "BDCODTER") <= 0 && exigeParticipante(plano, conta))
            inc->Add_Atencao(QStringLiteral("Não há participante cadastrado no sócio ") + socio +
                             QStringLiteral(" para a distribuição"));

        if (!distLucCur(ds, "BDCONVENIO").isZero() || distLucInt(ds, "BDLANCPLANSAU") > 0) {
            const int contaConv = distLucPrimeiro(ds, "BDCREDITOCONV", "BDCODCTACONV");
            if (contaConv <= 0)
                inc->Add_Atencao(QStringLiteral("Não há conta de convênio cadastrada no sócio ") + socio +
                                 QStringLiteral(" para a distribuição"));
            else if (distLucPrimeiro(ds, "BDTERCRECONV", "BDCODTERCONV") <= 0 && exigeParticipante(plano, contaConv))
                inc->Add_Atencao(QStringLiteral("Não há participante para a conta de convênio cadastrado no sócio ") +
                                 socio + QStringLiteral(" para a distribuição"));
        }

        if (contasIrrf)
            verificaContasIrrf(inc);
    }
    ds.First();

    // Warnings and errors both refuse the run. Entries of other kinds are still shown but do not
    // hold it back, unlike in Processo, where any entry does.
    const bool atencao = inc->CountAtencao() > 0 || inc->CountErros() > 0;
    if (inc->Count() > 0)
        inc->Execute();
    return !atencao;
}

// --- the run ----------------------------------------------------------------------------------------

QStringList TDistribuicaoLucros::LinhasAuditoria(const QString &socios, Currency valor, int compEnvio,
                                                 bool contabilizar)
{
    return {QStringLiteral("Sócios: ") + socios, QStringLiteral("Valor: ") + valor.toDbString(2),
            QStringLiteral("Competência de envio: ") + (compEnvio > 0 ? QString::number(compEnvio) : QString()),
            QStringLiteral("Deseja contabilizar a distribuição de lucros: ") +
                (contabilizar ? QStringLiteral("Sim") : QStringLiteral("Não"))};
}

// Posts the distribution held in the grid. It counts on PodeIniciarProcesso having filled
// BDBASECALC, since it only clears that column and never sets it. Each early return happens before
// the transaction is opened, and executou becomes true only after the commit.
TDistribuicaoLucros::Resultado TDistribuicaoLucros::Processo(const TOpcoesDistribuicao &o, bool contabilizar,
                                                             TInconsistencias_QZM *inc, TVerificadorBloqueio *bloqueio,
                                                             TLogEvent *log)
{
    Resultado r;
    TInconsistencias_QZM propria;
    if (!inc)
        inc = &propria;
    inc->Clear();
    ClientDataSet &ds = Linhas();
    if (!ds.Active())
        return r;
    const QDate recibo = dataRecibo(o);

    // Everything that may stop the run is asked before anything is written.
    if (bloqueio) {
        TVerificacaoBloqueio p;
        p.empresa = o.empresa;
        p.dataInicial = recibo;
        p.dataFinal = recibo;
        p.tela = QStringLiteral("frProcessoDistribuicaoLucros");
        p.sistema = tsZorvanta;
        // A true answer means the date is blocked. The message is shown here only if the checker
        // does not show its own, so the user is not told twice.
        if (bloqueio->Verificar(p)) {
            if (!bloqueio->ShowMessages())
                DlgWarOk(bloqueio->MensagemBloqueio());
            return r;
        }
    }

    if (TZORV_TDIST_LUCROMGR::DistribuicaoNoPeriodo(m_c, o.empresa, o.dataInicial, o.dataFinal, o.contabilizacao)) {
        if (MessageDlgQZM(QStringLiteral("Já existe distribuição de lucros neste período para a empresa. Deseja continuar?"),
                          mtWarning, mbYesNo) != mrYes)
            return r;
    }

    // Partners that are not taxed keep no IRRF base unless something was
    // withheld or compensated.
    const bool empresaExterior = o.cidadeEmpresa == kCidadeExterior;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        // A foreign partner is left out of this test even with a CNPJ, so its base stays unless
        // the company itself is abroad.
        const bool pessoaJuridica = distLucSocioCnpj(ds) && !distLucSocioExterior(ds);
        if ((pessoaJuridica || empresaExterior) && distLucCur(ds, "BDIRRF").isZero() &&
            distLucCur(ds, "BDIRRFANT").isZero()) {
            ds.Edit();
            distLucGrava(ds, "BDBASECALC", Currency());
            ds.Post();
        }
    }

    // A period ending on 31 December 2025 gives 202512 and raises the question; one ending in
    // January 2026 does not. Without a valid final date the question is skipped.
    const bool ateMesAta = o.dataFinal.isValid() && GetRefMicro(o.dataFinal) <= kDistLucUltimoMesAta;
    if (ateMesAta) {
        const int resposta = MessageDlgQZM(
            nomeUsuario(o) +
                QStringLiteral(", foi realizada a ^ATA formalizando a distribuição dos lucros apurados no exercício de "
                               "2025? ") +
                QLatin1Char('\n') +
                QStringLiteral("Em caso afirmativo, o sistema não lançará a base de cálculo do IRRF e não aplicará a "
                               "retenção de IRRF para ") +
                QStringLiteral("distribuições superiores a ^R$ 50.000,00 para este período."),
            mtConfirmation, mbYesNo);
        for (ds.First(); !ds.EOF(); ds.Next()) {
            const Currency irrf = distLucCur(ds, "BDIRRF");
            const Currency anterior = distLucCur(ds, "BDIRRFANT");
            ds.Edit();
            if (resposta == mrYes) {
                // Gives back what was taken out of the net. A share of 60,000 with 6,000 withheld
                // and 500 carried had a net of 53,500 and returns to 60,000. As both amounts are
                // then set to zero, a repeated run adds nothing more.
                distLucGrava(ds, "BDLIQUIDO", distLucCur(ds, "BDLIQUIDO") + irrf + anterior);
                distLucGrava(ds, "BDIRRF", Currency());
                distLucGrava(ds, "BDIRRFANT", Currency());
                distLucGrava(ds, "BDBASECALC", Currency());
            } else if (irrf.isZero() && anterior.isZero()) {
                distLucGrava(ds, "BDBASECALC", Currency());
            }
            ds.Post();
        }
        // A separate pass after the answer has been applied: rows whose withholding was just
        // removed no longer need the tax accounts.
        for (ds.First(); !ds.EOF(); ds.Next())
            verificaContasIrrf(inc);
    }

    // The list was emptied at the start, so whatever it holds now comes from the account check
    // above, and any entry ends the run before the database is written to.
    if (inc->Count() > 0) {
        inc->Execute();
        ds.First();
        return r;
    }

    const QString socios = codigosComValor();
    m_socios = socios;
    const int plano = planoContas(o);

    // Header, entries, log and the follow-up callback all come before the one commit at the end,
    // so an exception in any of them skips it.
    Transaction tx(m_c);
    TZORV_TDIST_LUCRO cab;
    cab.BDCODEMP = o.empresa;
    // The reserved key ties everything together: it goes into the header, the entries, the
    // callback and the result.
    cab.BDDISTLUCRO = TZORV_TDIST_LUCROMGR::ReservaChave(m_c, o.empresa);
    cab.BDDATAINI = o.dataInicial;
    cab.BDDATAFIN = o.dataFinal;
    cab.BDDATAREC = recibo;
    cab.BDCONTABILIZACAO = o.contabilizacao;
    cab.BDCODPLAPADRAO = plano;
    cab.BDCODTPLA = o.conta;
    cab.BDZERAMENTO = o.ignoraZeramento;
    cab.BDTIPSAL = o.tipoSaldo;
    cab.BDVLRSAL = o.valor;
    cab.BDCOMPENVIO = o.compEnvio;
    cab.BDCONTABILIZADO = contabilizar ? 1 : 0;
    TZORV_TDIST_LUCROMGR::Insere(m_c, cab);

    TSociosMGR::ResultadoLancamentoSocios lancados;
    {
        // Limits the entries to rows with a positive share, the same test that built the list of
        // codes passed along. The block ends right after the call so that the grid's own filter is
        // back before anything else uses the rows.
        DistLucFiltro filtro(ds, QStringLiteral("BDMOVIMENTO > 0"));
        lancados = m_mgr.SetLancamentoDistribuicaoLucros(o.empresa, o.dataInicial, o.dataFinal, recibo, o.conta,
                                                         socios, o.contabilizacao + 1, ds, false, cab.BDDISTLUCRO,
                                                         o.codRec, o.codRecConvenio, o.compEnvio, contabilizar);
    }

    TLogEvent proprio(TAcaoLog::Processo, QStringLiteral("ZORV_TDIST_LUCRO"), o.empresa);
    // A log supplied by the caller is used and keeps its table name if it has one; otherwise the
    // local one serves.
    TLogEvent &registro = log ? *log : proprio;
    registro.SetTipoAcao(4);
    registro.SetEmpresaAtual(o.empresa);
    if (registro.Tabela().isEmpty())
        registro.SetTabela(QStringLiteral("ZORV_TDIST_LUCRO"));
    for (const QString &linha : LinhasAuditoria(socios, o.valor, o.compEnvio, contabilizar))
        registro.AddAcao(linha);
    if (registro.GetGravarLog())
        registro.Gravar(m_c);

    // The callback runs inside the transaction, when header and entries already exist, so its work
    // can build on the key and is covered by the same commit.
    if (m_aposLancamento)
        m_aposLancamento(cab.BDDISTLUCRO);
    tx.commit();
    // Comes after the commit, when the collected lines have already been used by Gravar, and
    // leaves a caller's log object ready for another run.
    registro.InicializaVariaveis();

    ds.First();
    r.executou = true;
    r.chave = cab.BDDISTLUCRO;
    r.lancamentos = lancados.lancamentos;
    return r;
}

} // namespace zorv
