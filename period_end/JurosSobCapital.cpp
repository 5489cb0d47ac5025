/*
 * Computes what each partner receives as interest on equity and records the run in the database.
 * CarregaSocios opens the partners' dataset, and the recalculation methods then take its rows
 * through calculaLinha, which turns base value, rate and share into gross, withholding and net.
 * The dataset belongs to the partners manager and is shared with the screen, so walks over its
 * rows put the user's filter and current row back afterwards. PodeIniciarProcesso has to run
 * before Processo: it sets the partner list that Processo hands to the posting call and to the
 * audit lines. Processo asks its questions first and then writes everything in one transaction.
 */
#include "period_end/JurosSobCapital.h"

#include "platform/accounting/SaldoMatrizFilial.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TSociosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/CurrencyMeioPar.h"
#include "platform/rtl/Excecao.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace zorv {

namespace {

// Divisor of every percentage here and also the highest share a partner may hold.
const Currency kJurosCem = Currency(100);

// Keeps the grid's filter and current row as the user left them while a
// step walks or filters every row.
class JurosSobCapFiltroGuard {
public:
    // Filter text, filter flag and row are captured before the step changes them.
    explicit JurosSobCapFiltroGuard(ClientDataSet &ds)
        : m_ds(ds), m_filtro(ds.Filter()), m_filtrado(ds.Filtered()), m_marca(ds.GetBookmark())
    {
        m_ds.DisableControls();
    }
    // Runs on normal exit and while an exception unwinds, so errors are swallowed here: one
    // leaving a destructor at that point would end the program. EnableControls stands outside the
    // try so that it balances the constructor's DisableControls even when restoring fails.
    ~JurosSobCapFiltroGuard()
    {
        try {
            // A step that threw between Edit and Post leaves a half-computed row; cancelling drops
            // those values before the filter changes.
            if (m_ds.State() == dsEdit || m_ds.State() == dsInsert)
                m_ds.Cancel();
            m_ds.SetFiltered(false);
            m_ds.SetFilter(m_filtro);
            m_ds.SetFiltered(m_filtrado);
            // The row is sought last, once the user's filter is back. It may have vanished
            // meanwhile, hence the validity test.
            if (m_marca != 0 && m_ds.BookmarkValid(m_marca))
                m_ds.GotoBookmark(m_marca);
        } catch (...) {
            // A filter that parsed before parses again; nothing to report.
        }
        m_ds.EnableControls();
    }
    // A copy would restore the grid and call EnableControls a second time for a single
    // DisableControls.
    JurosSobCapFiltroGuard(const JurosSobCapFiltroGuard &) = delete;
    JurosSobCapFiltroGuard &operator=(const JurosSobCapFiltroGuard &) = delete;

    // Every row, whatever the search panel filtered.
    void todas()
    {
        m_ds.SetFiltered(false);
    }
    void filtra(const QString &filtro)
    {
        // Filtering is switched off while the text changes, so the new expression takes effect in
        // one go. The user's own filter stays saved in the guard.
        m_ds.SetFiltered(false);
        m_ds.SetFilter(filtro);
        m_ds.SetFiltered(true);
    }

private:
    ClientDataSet &m_ds;
    QString m_filtro;
    bool m_filtrado;
    ClientDataSet::Bookmark m_marca;
};

// An empty column counts as zero, so a partner without a share computes to zero amounts.
Currency jurosSobCapMoeda(const Field &f)
{
    return f.IsNull() ? Currency() : f.AsCurrency();
}

QString jurosSobCapListaCodigos(const QList<int> &codigos, const QString &separador)
{
    QStringList l;
    l.reserve(codigos.size());
    for (int c : codigos)
        l << QString::number(c);
    return l.join(separador);
}

} // namespace

const QStringList &TJurosSobCapital::ColunasZeradas()
{
    // BDPERSOC is left out, so shares survive the zeroing. BDTAXA is included, so after a zeroing
    // PodeIniciarProcesso refuses to start until a rate is applied again.
    static const QStringList c{QStringLiteral("BDMOVIMENTO"), QStringLiteral("BDIRRF"), QStringLiteral("BDTAXA"),
                               QStringLiteral("BDBRUTO"), QStringLiteral("BDLIQUIDO")};
    return c;
}

// Connection and manager are held by reference and must outlive this object.
TJurosSobCapital::TJurosSobCapital(Connection &c, TSociosMGR &socios) : m_c(c), m_mgr(socios) {}

TJurosSobCapital::~TJurosSobCapital() = default;

ClientDataSet &TJurosSobCapital::Linhas() const
{
    // The dataset is asked from the manager on every call and never kept in a member, so a reload
    // cannot leave an old pointer behind.
    ClientDataSet *ds = m_mgr.Socios();
    if (!ds)
        throw EZorvanta(QStringLiteral("Os sócios não foram carregados."));
    return *ds;
}

// --- the grid ---------------------------------------------------------------------

int TJurosSobCapital::CarregaSocios(const TOpcoesJurosSobCap &o, int competencia)
{
    // The competence is set before the dataset is opened, so that the rows come with that month's
    // quotas.
    m_mgr.SetCompentencia(competencia);
    m_mgr.AbreSociosJurosSobCap(o.empresa, o.dataInicial);
    ClientDataSet &ds = Linhas();

    QStringList codigos;
    {
        // The inner block ends this guard before the totals are created and AplicaTaxa opens a
        // guard of its own.
        JurosSobCapFiltroGuard guard(ds);
        guard.todas();
        for (ds.First(); !ds.EOF(); ds.Next())
            codigos << ds.FN("BDCODSOC").AsString();
    }
    // Holds every loaded partner for now; PodeIniciarProcesso replaces it with a narrower list.
    m_socios = codigos.join(QLatin1Char(','));
    criaTotais();
    // Freshly loaded rows get the rate applied last, so changing company or month keeps it. Before
    // any rate was applied this is zero and the amounts come out as zero.
    AplicaTaxa(o, m_taxa);
    return codigos.size();
}

void TJurosSobCapital::criaTotais()
{
    ClientDataSet &ds = Linhas();
    static const std::pair<const char *, const char *> totais[] = {
        {"BDSOMA_PERSOC", "SUM(BDPERSOC)"}, {"BDSOMA_MOVIMENTO", "SUM(BDMOVIMENTO)"}, {"BDSOMA_BRUTO", "SUM(BDBRUTO)"},
        {"BDSOMA_LIQUIDO", "SUM(BDLIQUIDO)"}, {"BDSOMA_IRRF", "SUM(BDIRRF)"},
        // Every row holds the whole interest to divide, so their sum would
        // show it once per partner: the total shown is the interest itself.
        {"BDMAX_MOVIMENTO", "MAX(BDMOVIMENTO)"}};
    for (const auto &[nome, expressao] : totais) {
        // Removing first lets every load call this again without defining the same aggregate
        // twice.
        ds.RemoveAggregate(QLatin1String(nome));
        ds.AddAggregate(QLatin1String(nome), QLatin1String(expressao));
    }
    m_totaisCriados = true;
}

TJurosSobCapital::Totais TJurosSobCapital::GetTotais()
{
    Totais t;
    ClientDataSet *ds = m_mgr.Socios();
    // Until a load has created the aggregates there is nothing to ask for, and the default zeros
    // are returned.
    if (!ds || !ds->Active() || !m_totaisCriados)
        return t;
    auto soma = [&](const char *nome) { return moedaDaColuna(ds->AggregateValue(QLatin1String(nome))); };
    t.participacao = soma("BDSOMA_PERSOC");
    t.movimento = soma("BDMAX_MOVIMENTO");
    t.bruto = soma("BDSOMA_BRUTO");
    t.irrf = soma("BDSOMA_IRRF");
    t.liquido = soma("BDSOMA_LIQUIDO");
    return t;
}

// Splits the accounts by nature, reads one summed balance for each side and combines the two with
// the sign each needs.
Currency TJurosSobCapital::ValorSaldo(const TOpcoesJurosSobCap &o) const
{
    if (o.empresa <= 0 || o.tipoSaldo == tsjValorInformado || o.contasPL.isEmpty())
        return Currency();
    int plano = o.planoContas;
    if (plano <= 0)
        plano = TEmpresasMGR::GetCodigoPlanoContas(nullptr, o.empresa, o.referencia);

    // Equity is a credit balance: read as kept (debit minus credit) it would
    // be negative and no interest could ever be computed on it. Accounts of
    // credit nature (liabilities, equity, revenue) count credit minus debit.
    QList<int> credoras, devedoras;
    for (int conta : o.contasPL) {
        // An account not found in the chart gives 0 here and so falls on the debit side.
        const int grupo = Sql::scalar(m_c,
                                      QStringLiteral("SELECT BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                                     "AND BDCODTPLA = ?"),
                                      {plano, conta})
                              .toInt();
        (grupo >= 1 && grupo <= 3 ? credoras : devedoras) << conta;
    }
    auto saldo = [&](const QList<int> &contas) -> Currency {
        if (contas.isEmpty())
            return Currency();
        ParametrosSaldoMatrizFilial p;
        p.empresa = o.empresa;
        p.empresas = o.empresasSaldo.isEmpty() ? QList<int>{o.empresa} : o.empresasSaldo;
        p.contas = contas;
        p.dataInicial = o.dataInicial;
        p.dataFinal = o.dataFinal;
        p.ignoraZeramento = o.ignoraZeramento;
        // The screen's book index starts at 0 and the balance service's at 1: fiscal 0 is read as
        // book 1.
        p.livro = o.contabilizacao + 1;
        const ResultadoSaldoMatrizFilial r = SaldoMatrizFilial::Calcula(m_c, p);
        switch (o.tipoSaldo) {
        case tsjAtual:
            return r.atual;
        case tsjAnterior:
            return r.anterior;
        default:
            return r.movimento();
        }
    };
    // Both sides arrive as debit minus credit, so subtracting the credit side turns its sign. With
    // debit accounts at 200 and equity at -1000 the result is 200 - (-1000) = 1200.
    return saldo(devedoras) - saldo(credoras);
}

Currency TJurosSobCapital::TaxaCadastrada(Connection &c, int codIndice, const QDate &dataFinal)
{
    if (codIndice <= 0 || !dataFinal.isValid())
        return Currency();
    // Builds both forms of the reference: year 2024, month 3, day 31 give 202403 and 20240331. The
    // monthly form is the smaller number, so the ascending order with LIMIT 1 picks it first.
    const int mes = dataFinal.year() * 100 + dataFinal.month();
    const int dia = mes * 100 + dataFinal.day();
    // A monthly value wins over a daily one of the same date's month.
    const QVariant v = Sql::scalar(c,
                                   QStringLiteral("SELECT BDVALIND FROM TINDVAL WHERE BDCODIND = ? AND BDREFIND IN (?, ?) "
                                                  "ORDER BY BDREFIND LIMIT 1"),
                                   {codIndice, mes, dia});
    return v.isNull() ? Currency() : moedaDaColuna(v);
}

void TJurosSobCapital::AplicaTaxa(const TOpcoesJurosSobCap &o, Currency taxa)
{
    // Remembered so that the next CarregaSocios can apply the same rate to the new rows.
    m_taxa = taxa;
    ClientDataSet &ds = Linhas();
    JurosSobCapFiltroGuard guard(ds);
    guard.todas();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        // The edit opened here is carried on and posted by calculaLinha, so rate and amounts reach
        // the row together.
        ds.Edit();
        ds.FN("BDTAXA").SetAsCurrency(taxa);
        calculaLinha(o, true);
    }
}

// Unlike AplicaTaxa it leaves BDTAXA alone, so a row whose rate was zeroed stays at zero.
void TJurosSobCapital::RecalculaTodos(const TOpcoesJurosSobCap &o)
{
    ClientDataSet &ds = Linhas();
    JurosSobCapFiltroGuard guard(ds);
    guard.todas();
    for (ds.First(); !ds.EOF(); ds.Next())
        calculaLinha(o, true);
}

void TJurosSobCapital::RecalculaLinha(const TOpcoesJurosSobCap &o)
{
    ClientDataSet &ds = Linhas();
    if (ds.IsEmpty())
        return;
    // Starting from the share keeps the row's BDMOVIMENTO as it is. No guard is needed because the
    // cursor does not move.
    calculaLinha(o, false);
}

// With a base of 100000, a rate of 0.5, a share of 30 and a withholding rate of 15: movement 500,
// gross 150, withholding 22.50, net 127.50. desdeMovimento false skips the first of these steps.
void TJurosSobCapital::calculaLinha(const TOpcoesJurosSobCap &o, bool desdeMovimento)
{
    ClientDataSet &ds = Linhas();
    // The row may already be in edit, opened by AplicaTaxa or by the user's typing; that edit is
    // continued so its pending values are used.
    if (ds.State() != dsEdit && ds.State() != dsInsert)
        ds.Edit();
    if (desdeMovimento) {
        const Currency movimento = divideMeioPar(multiplicaMeioPar(o.valor, jurosSobCapMoeda(ds.FN("BDTAXA"))), kJurosCem);
        ds.FN("BDMOVIMENTO").SetAsCurrency(movimento);
    }
    const Currency bruto = divideMeioPar(
        multiplicaMeioPar(jurosSobCapMoeda(ds.FN("BDPERSOC")), jurosSobCapMoeda(ds.FN("BDMOVIMENTO"))), kJurosCem);
    ds.FN("BDBRUTO").SetAsCurrency(bruto);
    const Currency aliquota = CalculaAliquota(TipoSocioDaLinha(ds), o.dataRecibo);
    const Currency irrf = divideMeioPar(multiplicaMeioPar(aliquota, jurosSobCapMoeda(ds.FN("BDBRUTO"))), kJurosCem);
    ds.FN("BDIRRF").SetAsCurrency(irrf);
    // The net is a difference of stored values and not a rounded percentage, so withholding plus
    // net always gives back the gross exactly.
    ds.FN("BDLIQUIDO").SetAsCurrency(jurosSobCapMoeda(ds.FN("BDBRUTO")) - jurosSobCapMoeda(ds.FN("BDIRRF")));
    // Posts the row whoever opened the edit, so a caller must not go on writing to it afterwards.
    ds.Post();
}

int TJurosSobCapital::TipoSocioDaLinha(const ClientDataSet &ds)
{
    const Field exterior = ds.FN("BDEXTERIORSOC");
    // The flag may come as a boolean or as text. Of the texts only TRUE, in any case, means
    // abroad; NULL means not abroad.
    const bool noExterior = exterior.IsNull()                                ? false
                            : exterior.DataType() == FieldType::Boolean                   ? exterior.AsBoolean()
                                                                             : exterior.AsString().trimmed().compare(
                                                                                   QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    return int(TSociosMGR::TipoSocio(ds.FN("BDCGCCEISOC").AsString(), noExterior, int(ds.FN("BDCODCID").AsInteger())));
}

Currency TJurosSobCapital::CalculaAliquota(int tipoSocio, const QDate &dataRecibo)
{
    // Without a receipt date the withholding is zero and the net equals the gross.
    if (!dataRecibo.isValid())
        return Currency();
    return TSociosMGR::AliquotaIrrf(m_c, 1, tipoSocio, dataRecibo);
}

bool TJurosSobCapital::PodeEditar(const QString &coluna)
{
    return coluna.compare(QLatin1String("BDPERSOC"), Qt::CaseInsensitive) == 0;
}

QString TJurosSobCapital::ValidaParticipacao(const QVariant &valor)
{
    const QString invalido = QStringLiteral("Valor inválido!");
    if (valor.isNull())
        return QString();   // an emptied cell is a share of 0
    // Stays empty when text cannot be read as money, which the check below treats as invalid.
    std::optional<Currency> v;
    // The order of the branches matters: QVariant also reports a string as convertible to double,
    // and unreadable text would become 0 there and be accepted.
    if (isCurrency(valor))
        v = valor.value<Currency>();
    else if (valor.typeId() == QMetaType::QString)
        v = Currency::tryParse(valor.toString().trimmed().isEmpty() ? QStringLiteral("0") : valor.toString());
    else if (valor.canConvert<double>())
        v = Currency::fromDouble(valor.toDouble());
    // Both limits are accepted: 0 and 100 pass, -0.01 and 100.01 do not.
    if (!v || v->isNegative() || *v > kJurosCem)
        return invalido;
    return QString();
}

void TJurosSobCapital::Zera(int primeiraLinha, int ultimaLinha)
{
    // The user's filter stays on here, unlike in the other walks, because the row numbers refer to
    // the rows as shown.
    ClientDataSet &ds = Linhas();
    if (ds.IsEmpty())
        return;
    const ClientDataSet::Bookmark marca = ds.GetBookmark();
    ds.DisableControls();
    // Runs on every exit, so an exception while posting a row still returns to the user's row and
    // re-enables the controls.
    const auto volta = qScopeGuard([&] {
        if (marca != 0 && ds.BookmarkValid(marca))
            ds.GotoBookmark(marca);
        ds.EnableControls();
    });
    int linha = 0;
    for (ds.First(); !ds.EOF(); ds.Next(), ++linha) {
        // Numbers outside the grid simply match no row. A range of 1 to 2 over four rows zeroes
        // the second and the third.
        if (linha < primeiraLinha || linha > ultimaLinha)
            continue;
        ds.Edit();
        for (const QString &coluna : ColunasZeradas())
            ds.FN(coluna).SetAsCurrency(Currency());
        ds.Post();
    }
}

// --- the run --------------------------------------------------------------------------

bool TJurosSobCapital::PodeIniciarProcesso(const TOpcoesJurosSobCap &o, TInconsistencias_QZM *inc)
{
    // The checks on the options come first, before the grid is touched; each shows its own warning
    // and stops.
    if (o.contasPL.isEmpty()) {
        DlgWarOk(QStringLiteral("Informe a conta para contabilização!"));
        return false;
    }
    if (!o.valor.isPositive()) {
        DlgWarOk(QStringLiteral("O valor para contabilização não pode ser 0!"));
        return false;
    }
    // This method is not told whether the run will post entries, so the account is required in
    // either case.
    if (o.contaIRRF <= 0) {
        DlgWarOk(QStringLiteral("O campo \"^Conta IRRF\" não foi preenchido. Por favor, informe uma conta contábil para "
                                "realizar o cálculo dos juros sobre o capital próprio."));
        return false;
    }

    ClientDataSet &ds = Linhas();
    JurosSobCapFiltroGuard guard(ds);
    guard.todas();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        // A single row without a rate stops the run, even one hidden by the user's filter or
        // belonging to a partner without a share.
        if (!jurosSobCapMoeda(ds.FN("BDTAXA")).isPositive()) {
            DlgWarOk(QStringLiteral("Não há taxa informada para realizar o cálculo de Juros sobre o Capital Próprio."));
            return false;
        }
    }

    QStringList codigos;
    for (ds.First(); !ds.EOF(); ds.Next())
        if (jurosSobCapMoeda(ds.FN("BDMOVIMENTO")).isPositive())
            codigos << ds.FN("BDCODSOC").AsString();
    // Replaces the list made on loading. Processo uses it as it stands, so these checks must come
    // after the last change to the grid.
    m_socios = codigos.join(QLatin1Char(','));

    int plano = o.planoContas;
    if (plano <= 0)
        plano = TEmpresasMGR::GetCodigoPlanoContas(nullptr, o.empresa, o.referencia);
    if (inc)
        inc->Clear();
    // Counted apart from inc, so the answer is the same when the caller passes no list.
    int atencoes = 0;
    // Only NULL falls through to the second column; a stored 0 in the first one is taken as the
    // answer.
    auto primeiro = [](const Field &a, const Field &b) -> int {
        if (!a.IsNull())
            return int(a.AsInteger());
        if (!b.IsNull())
            return int(b.AsInteger());
        return 0;
    };
    for (ds.First(); !ds.EOF(); ds.Next()) {
        // A partner without a share receives nothing and needs no account.
        if (!jurosSobCapMoeda(ds.FN("BDPERSOC")).isPositive())
            continue;
        const QString socio = ds.FN("BDCODSOC").AsString() + QStringLiteral(" - ") + ds.FN("BDNOMSOC").AsString();
        const int conta = primeiro(ds.FN("BDCREDITO"), ds.FN("BDJUROSSOBCAP"));
        const int participante = primeiro(ds.FN("BDTERCRE"), ds.FN("BDTERJUROSSOBCAP"));
        if (conta <= 0) {
            ++atencoes;
            if (inc)
                inc->Add_Atencao(QStringLiteral("Não há conta cadastrada no sócio ") + socio +
                                 QStringLiteral(" para o juros sobre capital próprio"));
            // The participant check depends on the account, so a partner without one gets a single
            // attention item.
            continue;
        }
        const QVariant exigeParticipante =
            Sql::scalar(m_c, QStringLiteral("SELECT BDPARTICIPANTE FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                        {plano, conta});
        // A participant is demanded only when the chart marks the account with 1; an account not
        // found there reads as 0 and demands none.
        if (exigeParticipante.toInt() == 1 && participante == 0) {
            ++atencoes;
            if (inc)
                inc->Add_Atencao(QStringLiteral("Não há participante cadastrado no sócio ") + socio +
                                 QStringLiteral(" para o juros sobre capital próprio"));
        }
    }
    if (inc && inc->Count() > 0)
        inc->Execute();
    return atencoes == 0;
}

// Two periods overlap when each starts no later than the other ends, so the final date is bound
// first and the initial date second. The limits count: a stored run ending on the day the new one
// starts is found.
bool TJurosSobCapital::ExisteProcessoNoPeriodo(Connection &c, int empresa, const QDate &ini, const QDate &fim,
                                               int contabilizacao)
{
    const QVariant v = Sql::scalar(c,
                                   QStringLiteral("SELECT BDJUROSSOBCAP FROM ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = ? "
                                                  "AND BDDATAINI <= ? AND BDDATAFIN >= ? AND BDCONTABILIZACAO = ? LIMIT 1"),
                                   {empresa, Dialect::dateValue(fim), Dialect::dateValue(ini), contabilizacao});
    return !v.isNull();
}

QString TJurosSobCapital::TextoContasPL(const QList<int> &contas)
{
    // The cut may fall inside a code: 34 codes of four digits make 202 characters, so the last one
    // loses two digits. For a multi-selection LinhasAuditoria keeps the whole list.
    return jurosSobCapListaCodigos(contas, QStringLiteral(", ")).left(200);
}

QStringList TJurosSobCapital::LinhasAuditoria(const TOpcoesJurosSobCap &o, const QString &socios, bool contabilizar)
{
    QStringList l;
    l << QStringLiteral("Sócios: ") + socios;
    l << QStringLiteral("Valor: ") + o.valor.toString();
    l << QStringLiteral("Deseja contabilizar os juros sobre capital próprio: ") +
             (contabilizar ? QStringLiteral("Sim") : QStringLiteral("Não"));
    if (o.selecaoMultipla)
        l << QStringLiteral("Contas PL: ") + jurosSobCapListaCodigos(o.contasPL, QStringLiteral(", "));
    return l;
}

TJurosSobCapital::Resultado TJurosSobCapital::Processo(const TOpcoesJurosSobCap &o, bool contabilizar,
                                                      TVerificadorBloqueio *bloqueio, TLogEvent *log)
{
    Resultado r;
    // Only the receipt date is checked for a lock, so it serves as both ends of the period.
    if (bloqueio) {
        TVerificacaoBloqueio p;
        p.empresa = o.empresa;
        p.dataInicial = o.dataRecibo;
        p.dataFinal = o.dataRecibo;
        p.tela = QLatin1String(kTelaJurosSobCap);
        if (bloqueio->Verificar(p))
            return r;
    }
    // The question appears only when an overlapping run exists. Any answer but Yes returns with
    // executou false, before a key is reserved or a row written.
    if (ExisteProcessoNoPeriodo(m_c, o.empresa, o.dataInicial, o.dataFinal, o.contabilizacao) &&
        MessageDlgQZM(QStringLiteral("Já existe processo de juros sobre capital próprio neste período para a empresa. "
                                     "Deseja continuar?"),
                      mtWarning, mbYesNo) != mrYes)
        return r;

    int plano = o.planoContas;
    if (plano <= 0)
        plano = TEmpresasMGR::GetCodigoPlanoContas(nullptr, o.empresa, o.referencia);

    ClientDataSet &ds = Linhas();
    JurosSobCapFiltroGuard guard(ds);
    guard.todas();
    ds.First();
    // The header has room for one rate, and AplicaTaxa gives every row the same. It is read before
    // the filter below, which could leave no row to read from.
    const Currency taxa = ds.IsEmpty() ? Currency() : jurosSobCapMoeda(ds.FN("BDTAXA"));

    // Declared after the grid guard and so destroyed before it: on an exception the database is
    // rolled back first and the grid restored next.
    Transaction tx(m_c);
    r.chave = KeyService::reserve(m_c, o.empresa, QLatin1String(kChaveJurosSobCap));
    // The values are bound by position and must follow the column list. A chart that could not be
    // found is stored as NULL and a negative tax code as 0.
    Sql::exec(m_c,
              QStringLiteral("INSERT INTO ZORV_TJUROS_SOB_CAP (BDCODEMP, BDJUROSSOBCAP, BDDATAINI, BDDATAFIN, BDDATAREC, "
                             "BDCONTABILIZACAO, BDCODPLAPADRAO, BDCODTPLAPL, BDZERAMENTO, BDTIPSAL, BDVLRSAL, BDTAXA, "
                             "BDIMPOSTO, BDCONTABILIZADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {o.empresa, r.chave, Dialect::dateValue(o.dataInicial), Dialect::dateValue(o.dataFinal),
               Dialect::dateValue(o.dataRecibo), o.contabilizacao, plano > 0 ? QVariant(plano) : QVariant(),
               TextoContasPL(o.contasPL), o.ignoraZeramento ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
               o.tipoSaldo, o.valor.raw(), taxa.raw(), qMax(o.imposto, 0), contabilizar ? 1 : 0});

    // The posting call receives the dataset itself, so this filter decides which rows it sees.
    // When the method ends, the guard brings back the filter the user had.
    guard.filtra(QStringLiteral("BDBRUTO > 0"));
    // The reserved key goes along to tie the partners' records to the header, and contabilizar
    // tells whether entries are wanted.
    const TSociosMGR::ResultadoLancamentoSocios lanc =
        m_mgr.SetLancamentoJurosSobCap(o.empresa, o.dataInicial, o.dataFinal, o.dataRecibo, o.contaDespesa, m_socios,
                                       o.contabilizacao + 1, ds, false, r.chave, contabilizar, o.contaIRRF);
    r.lancamentos = lanc.lancamentos;
    r.socios = lanc.socios;

    if (log) {
        log->SetTabela(QStringLiteral("ZORV_TJUROS_SOB_CAP"));
        log->SetEmpresa(o.empresa);
        log->SetAcao(TAcaoLog::Processo);
        for (const QString &linha : LinhasAuditoria(o, m_socios, contabilizar))
            log->Add(linha);
        // Written on the same connection before the commit, so an audit record exists only for a
        // run that was kept.
        log->Gravar(m_c);
    }
    // An exception thrown by the hook leaves before the commit and so undoes the header, the
    // postings and the audit record.
    if (m_antesDoCommit)
        m_antesDoCommit();
    tx.commit();
    // Set only after the commit returned, so true means the run is stored.
    r.executou = true;
    return r;
}

} // namespace zorv
