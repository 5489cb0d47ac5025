// The balance panel of the entry screen and the two account inquiries
// opened from an account field (monthly movement, ledger on screen).
//
// The panel shows, for the debit and the credit account of the entry as of
// its date, the day's previous balance, debits, credits and current
// balance, and the month's previous balance, debits, credits, movement and
// current balance, each on the account's natural side. One grouped query
// per side (one row per company, branch, branch side, date and side, up to
// the end of the entry's month) feeds it; the accumulation is done here in
// one pass, so the panel never reads single entries.
//
// The queries run on a worker thread of the screen that keeps a database
// connection of its own (a QSqlDatabase belongs to the thread that opened
// it). Every load of a side gets a number; the worker skips a request that
// a newer one of the same side has already replaced, and the screen's
// thread fills a row only with the answer to the latest load of that side,
// so a slow answer to an older load never overwrites a newer one.

#include "entries/uLancamento.h"
#include "entries/LancamentoConsultas.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlQuery>
#include <QThread>
#include <QToolButton>

#include <array>
#include <atomic>
#include <memory>

namespace zorv {

std::function<void(int lado)> TfrLancamento::FAntesRespostaSaldos;

namespace {

constexpr int kDebito = 0;
constexpr int kCredito = 1;
// Properties of a side's dataset: what its rows were asked for.
constexpr const char *kPropData = "zorvDataSaldo";
constexpr const char *kPropGrupo = "zorvGrupoConta";

// What one load asks: the account of a side as of a date.
struct PedidoSaldo : PedidoSaldoConta {
    int lado = kDebito;
    quint64 numero = 0;
    QDate data;              // the entry date the row is computed for
    int grupoConta = 0;      // BDGRUPOCTA of the account (its natural side)
};

using LinhaSaldo = LinhaSaldoConta;

struct RespostaSaldo {
    std::vector<LinhaSaldo> linhas;
    QString erro;            // empty when the query ran
};

// The grouped query of one side: the rows where the account was debited,
// then those where it was credited, each with the participant of the side
// when one is given (it is the participant of this account on both halves).
RespostaSaldo consultaSaldo(Connection &c, const PedidoSaldo &p)
{
    RespostaSaldo r;
    r.linhas = linhasSaldoConta(c, p);
    return r;
}

// Serves the rows read to the side's dataset, so that it opens as a query
// result would and raises its after-open event.
class ProvedorSaldo : public DataSetProvider {
public:
    explicit ProvedorSaldo(std::vector<LinhaSaldo> linhas) : m_linhas(std::move(linhas)) {}

    std::vector<FieldDef> fieldDefs() override
    {
        return {FieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer),
                FieldDef(QStringLiteral("BDFILIAL"), FieldType::Integer),
                FieldDef(QStringLiteral("BDTIPOLANCFILIAL"), FieldType::Integer),
                FieldDef(QStringLiteral("BDDATA"), FieldType::Date),
                FieldDef(QStringLiteral("BDTIPO"), FieldType::Integer),
                FieldDef(QStringLiteral("SOMA"), FieldType::Currency)};
    }
    int fetch(int count, std::vector<std::vector<QVariant>> &rows) override
    {
        int n = 0;
        while (m_pos < m_linhas.size() && (count < 0 || n < count)) {
            const LinhaSaldo &l = m_linhas[m_pos++];
            rows.push_back({l.empresa, l.filial, l.tipoFilial, l.data, l.tipo,
                            QVariant::fromValue(Currency::fromRaw(l.soma))});
            ++n;
        }
        return n;
    }
    void applyUpdates(const ChangeLog &) override
    {
        throw EDataSet(QStringLiteral("Os saldos das contas são somente para consulta."));
    }
    void reset() override { m_pos = 0; }

private:
    std::vector<LinhaSaldo> m_linhas;
    std::size_t m_pos = 0;
};

// Whether another connection can reach the database of c: a private
// in-memory SQLite database cannot.
bool alcancavelDeOutraConexao(const Connection &c)
{
    if (c.kind() == DatabaseKind::PostgreSQL)
        return true;
    const QString url = c.url();
    return !url.isEmpty() && url != QLatin1String(":memory:") && !url.startsWith(QLatin1String("file::memory:"));
}

} // namespace

// =====================================================================
// The loads of the panel
// =====================================================================

class TfrLancamento::TCargaSaldos : public QObject {
public:
    explicit TCargaSaldos(TfrLancamento *tela) : QObject(tela), m_tela(tela) {}

    ~TCargaSaldos() override { paraTrabalhador(); }

    // A new load of the side: the answer of any earlier one is dropped.
    void pede(PedidoSaldo p)
    {
        p.numero = ++m_ultimo[std::size_t(p.lado)];
        m_pendente[std::size_t(p.lado)] = true;
        m_pedido[std::size_t(p.lado)] = p;
        m_vigente->at(std::size_t(p.lado)).store(p.numero);
        Connection &c = m_tela->FLancamentoDAO->GetConnection();
        if (m_tela->FSaldosSincronos || !alcancavelDeOutraConexao(c)) {
            RespostaSaldo r;
            try {
                r = consultaSaldo(c, p);
            } catch (const std::exception &e) {
                r.erro = QString::fromUtf8(e.what());
            }
            recebe(p.lado, p.numero, std::move(r));
            return;
        }
        iniciaTrabalhador(c.url());
        auto vigente = m_vigente;
        QMetaObject::invokeMethod(
            m_executor,
            [this, vigente, p] {
                // On the worker thread: only m_conexao and m_url are touched here.
                if (vigente->at(std::size_t(p.lado)).load() != p.numero)
                    return;   // a newer load of the side replaced this one
                RespostaSaldo r;
                try {
                    if (!m_conexao)
                        m_conexao = std::make_unique<Connection>(m_url);
                    r = consultaSaldo(*m_conexao, p);
                } catch (const std::exception &e) {
                    r.erro = QString::fromUtf8(e.what());
                }
                if (FAntesRespostaSaldos)
                    FAntesRespostaSaldos(p.lado);
                // Handed back to the screen's thread. The loader outlives this
                // call (its destructor waits for the worker); an answer still
                // queued when it goes is dropped with it.
                QMetaObject::invokeMethod(
                    this, [this, p, r = std::move(r)]() mutable { recebe(p.lado, p.numero, std::move(r)); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    // The row is reset: nothing running may fill it any more.
    void esquece(int lado)
    {
        ++m_ultimo[std::size_t(lado)];
        m_pendente[std::size_t(lado)] = false;
        m_vigente->at(std::size_t(lado)).store(m_ultimo[std::size_t(lado)]);
    }

    int pendentes() const { return int(m_pendente[0]) + int(m_pendente[1]); }

private:
    void recebe(int lado, quint64 numero, RespostaSaldo r)
    {
        const std::size_t i = std::size_t(lado);
        if (numero != m_ultimo[i] || !m_pendente[i])
            return;   // the answer to a load that a newer one or a reset replaced
        m_pendente[i] = false;
        ClientDataSet *ds = m_tela->datasetSaldo(lado);
        QLabel *caption = lado == kDebito ? m_tela->lbCaptionDeb : m_tela->lbCaptionCre;
        if (!r.erro.isEmpty()) {
            // The panel only informs: a failed query leaves the row at zero
            // and says why in its caption's hint, without stopping the typing.
            caption->setToolTip(QStringLiteral("Não foi possível consultar os saldos da conta.\n") + r.erro);
            return;
        }
        caption->setToolTip(QString());
        ds->Close();
        ds->SetProvider(std::make_shared<ProvedorSaldo>(std::move(r.linhas)));
        // The row is computed for what was asked, even when the user has
        // changed the date or the account while the query ran.
        ds->setProperty(kPropData, m_pedido[i].data);
        ds->setProperty(kPropGrupo, m_pedido[i].grupoConta);
        ds->Open();
    }

    void iniciaTrabalhador(const QString &url)
    {
        if (m_thread && url == m_url)
            return;
        paraTrabalhador();
        m_url = url;
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("SaldosLancamento"));
        m_executor = new QObject;
        m_executor->moveToThread(m_thread);
        // The connection was opened on the worker thread and is closed there.
        QObject::connect(
            m_thread, &QThread::finished, m_executor, [this] { m_conexao.reset(); }, Qt::DirectConnection);
        m_thread->start();
    }

    void paraTrabalhador()
    {
        if (!m_thread)
            return;
        m_thread->quit();
        m_thread->wait();
        delete m_executor;
        delete m_thread;
        m_executor = nullptr;
        m_thread = nullptr;
    }

    TfrLancamento *m_tela;
    std::array<quint64, 2> m_ultimo{0, 0};
    std::array<bool, 2> m_pendente{false, false};
    std::array<PedidoSaldo, 2> m_pedido;   // the latest load of each side
    // The latest load of each side, read by the worker to skip replaced ones.
    std::shared_ptr<std::array<std::atomic<quint64>, 2>> m_vigente =
        std::make_shared<std::array<std::atomic<quint64>, 2>>();
    QThread *m_thread = nullptr;
    QObject *m_executor = nullptr;
    // Worker thread only.
    QString m_url;
    std::unique_ptr<Connection> m_conexao;
};

namespace {

TfrLancamento::TCargaSaldos &cargas(TfrLancamento &t)
{
    if (!t.FCargaSaldos)
        t.FCargaSaldos = new TfrLancamento::TCargaSaldos(&t);
    return *t.FCargaSaldos;
}

} // namespace

ClientDataSet *TfrLancamento::datasetSaldo(int lado)
{
    ClientDataSet *&ds = lado == kDebito ? FSalDebito : FSalCredito;
    if (!ds) {
        ds = new ClientDataSet(this);
        ds->setObjectName(lado == kDebito ? QStringLiteral("FSalDebito") : QStringLiteral("FSalCredito"));
        if (lado == kDebito)
            ds->AfterOpen = [this](ClientDataSet &d) { SaldoDebito(d); };
        else
            ds->AfterOpen = [this](ClientDataSet &d) { SaldoCredito(d); };
    }
    return ds;
}

int TfrLancamento::SaldosPendentes() const { return FCargaSaldos ? FCargaSaldos->pendentes() : 0; }

bool TfrLancamento::AguardaSaldos(int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    while (SaldosPendentes() > 0 && relogio.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (SaldosPendentes() > 0)
            QThread::msleep(1);
    }
    return SaldosPendentes() == 0;
}

bool TfrLancamento::NaturezaCredora(int grupoConta) { return grupoConta >= 1 && grupoConta <= 3; }

// =====================================================================
// Resetting and loading a row
// =====================================================================

namespace {

QList<QLabel *> valoresLinha(const TfrLancamento &t, int lado)
{
    if (lado == kDebito)
        return {t.lbANT_DO_DIA_D, t.lbDEB_DO_DIA_D, t.lbCRED_DO_DIA_D, t.lbATUAL_DO_DIA_D, t.lbANT_AO_MES_D,
                t.lbDEB_DO_MES_D, t.lbCRED_DO_MES_D, t.lbMOV_DO_MES_D, t.lbATUAL_DO_MES_D};
    return {t.lbANT_DO_DIA_C, t.lbDEB_DO_DIA_C, t.lbCRED_DO_DIA_C, t.lbATUAL_DO_DIA_C, t.lbANT_AO_MES_C,
            t.lbDEB_DO_MES_C, t.lbCRED_DO_MES_C, t.lbMOV_DO_MES_C, t.lbATUAL_DO_MES_C};
}

void zeraLinha(TfrLancamento &t, int lado, bool enabled)
{
    if (t.FCargaSaldos)
        t.FCargaSaldos->esquece(lado);
    for (QLabel *l : valoresLinha(t, lado)) {
        l->setText(Currency().toString());
        l->setEnabled(enabled);
    }
    QLabel *caption = lado == kDebito ? t.lbCaptionDeb : t.lbCaptionCre;
    caption->setEnabled(enabled);
    caption->setText(lado == kDebito ? QStringLiteral("Debito") : QStringLiteral("Credito"));
    caption->setToolTip(QString());
}

// The companies of the panel: FEmpresas ("1,2,3") as codes, else the
// company of the edit alone.
QList<int> empresasSaldo(const QString &texto, int empresa)
{
    QList<int> out;
    for (const QString &parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int e = parte.trimmed().toInt(&ok);
        if (ok && e > 0 && !out.contains(e))
            out << e;
    }
    if (out.isEmpty() && empresa > 0)
        out << empresa;
    return out;
}

} // namespace

void TfrLancamento::InicializaSaldoDebito(bool enabled)
{
    zeraLinha(*this, kDebito, enabled);
    const bool cabecalhos = spTotLan->isChecked();
    for (QLabel *l : {lbSaldosDoDia, lbSaldosDoMes, lbContas, lbDiaAnterior, lbDiaDebito, lbDiaCredito, lbDiaAtual,
                      lbMesAnterior, lbMesDebito, lbMesCredito, lbMesMovimento, lbMesAtual})
        l->setEnabled(cabecalhos);
}

void TfrLancamento::InicializaSaldoCredito(bool enabled) { zeraLinha(*this, kCredito, enabled); }

void TfrLancamento::pPuxaSaldos(int lado)
{
    if (!spTotLan->isChecked())
        return;
    TEdit_Codigo_Search_QZM *conta = lado == kDebito ? edDebito : edCredito;
    TEdit_Codigo_Search_QZM *participante = lado == kDebito ? edCODTERCEIROD : edCODTERCEIROC;
    const int codigo = conta->ValorInteger();
    const QDate data = dtDATA->GetData();
    const QList<int> empresas = empresasSaldo(FEmpresas, EmpresaDigitada());
    auto reinicia = [this, lado](bool enabled) {
        if (lado == kDebito)
            InicializaSaldoDebito(enabled);
        else
            InicializaSaldoCredito(enabled);
    };
    if (codigo <= 0 || !data.isValid() || empresas.isEmpty()) {
        reinicia(false);
        return;
    }
    reinicia(true);
    datasetSaldo(lado)->Close();

    PedidoSaldo p;
    p.lado = lado;
    p.empresas = empresas;
    // "Ambas" and "Fiscal" sum the books 0 and 1; "Societária" 0 and 2.
    p.livros = cbCONTABILIZACAO->currentIndex() == 2 ? QList<int>{0, 2} : QList<int>{0, 1};
    p.conta = codigo;
    p.participante = participante->ValorInteger();
    p.data = data;
    p.ultimoDia = QDate(data.year(), data.month(), data.daysInMonth());
    // The account's group, from its found row or else from the chart (no
    // look-up of the edit, whose handlers belong to the typing).
    const QVariant grupo = conta->Encontrado()
                               ? conta->Campo(QStringLiteral("BDGRUPOCTA"))
                               : TContasPlanosMGR::GetCampoConta(this, PlanoContas(), codigo, QStringLiteral("BDGRUPOCTA"));
    p.grupoConta = grupo.toInt();
    cargas(*this).pede(std::move(p));

    QLabel *caption = lado == kDebito ? lbCaptionDeb : lbCaptionCre;
    caption->setText((lado == kDebito ? QStringLiteral("D - ") : QStringLiteral("C - ")) + QString::number(codigo));
}

void TfrLancamento::PuxaSaldosDebito() { pPuxaSaldos(kDebito); }

void TfrLancamento::PuxaSaldosCredito() { pPuxaSaldos(kCredito); }

// =====================================================================
// Filling a row
// =====================================================================

void TfrLancamento::pPreencheSaldos(int lado, ClientDataSet &ds)
{
    if (!ds.Active())
        return;
    const QDate data = ds.property(kPropData).toDate();
    if (!data.isValid())
        return;
    const QDate primeiroDia(data.year(), data.month(), 1);

    struct Par {
        Currency debito, credito;
        void soma(int tipo, Currency v) { (tipo == 0 ? debito : credito) += v; }
    };
    Par antesDia, doDia, doMes, antesMes;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        const QDate d = ds.FN("BDDATA").AsDate();
        const int tipo = int(ds.FN("BDTIPO").AsInteger());
        const Currency v = ds.FN("SOMA").AsCurrency();
        if (d < data)
            antesDia.soma(tipo, v);
        if (d == data)
            doDia.soma(tipo, v);
        if (d.year() == data.year() && d.month() == data.month())
            doMes.soma(tipo, v);
        if (d < primeiroDia)
            antesMes.soma(tipo, v);
    }

    const bool credora = NaturezaCredora(ds.property(kPropGrupo).toInt());
    auto saldo = [credora](const Par &p) { return credora ? p.credito - p.debito : p.debito - p.credito; };
    const QList<Currency> valores = {
        saldo(antesDia),                   // day: previous
        doDia.debito,                      // day: debits
        doDia.credito,                     // day: credits
        saldo(antesDia) + saldo(doDia),    // day: current
        saldo(antesMes),                   // month: previous
        doMes.debito,                      // month: debits (the whole month)
        doMes.credito,                     // month: credits
        saldo(doMes),                      // month: movement
        saldo(doMes) + saldo(antesMes),    // month: current
    };
    const QList<QLabel *> labels = valoresLinha(*this, lado);
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(valores[i].toString());
}

void TfrLancamento::SaldoDebito(ClientDataSet &dataSet) { pPreencheSaldos(kDebito, dataSet); }

void TfrLancamento::SaldoCredito(ClientDataSet &dataSet) { pPreencheSaldos(kCredito, dataSet); }

// =====================================================================
// Branches and inquiries
// =====================================================================

void TfrLancamento::spFiliaisClick()
{
    SelecionaFiliais->getLista(true);
    const QString marcadas = SelecionaFiliais->getCheckedItens();
    FEmpresas = marcadas.isEmpty() ? (EmpresaDigitada() > 0 ? QString::number(EmpresaDigitada()) : QString())
                                   : marcadas;
}

void TfrLancamento::spFiliaisMouseEnter() { SelecionaFiliais->setSPFiliais(); }

void TfrLancamento::pGetMovimentoMensal(TEdit_Codigo_Search_QZM *conta, TEdit_Codigo_Search_QZM *participante,
                                        TEdit_Codigo_Search_QZM *centroCusto)
{
    if (!conta || conta->ValorInteger() <= 0)
        return;
    TListaObj lista;
    lista.AddRef(edCODEMP).AddRef(dtDATA).AddRef(conta).AddRef(participante).AddRef(centroCusto);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRelConsultaMovimentoMensal"), this, lista);
}

void TfrLancamento::spRazaoVideoClick()
{
    QWidget *foco = QApplication::focusWidget();
    TEdit_Codigo_Search_QZM *conta = foco == edDebito ? static_cast<TEdit_Codigo_Search_QZM *>(edDebito)
                                     : foco == edCredito ? static_cast<TEdit_Codigo_Search_QZM *>(edCredito)
                                                         : nullptr;
    const int codigo = conta ? conta->ValorInteger() : 0;
    if (codigo <= 0 || !TContasPlanosMGR::GetExisteConta(this, PlanoContas(), codigo)) {
        DlgInfOk(QStringLiteral("Favor informar uma conta cadastrada."));
        return;
    }
    TListaObj lista;
    lista.AddRef(edCODEMP).AddRef(conta).AddRef(dtDATA);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRazaoVideo"), this, lista);
}

} // namespace zorv
