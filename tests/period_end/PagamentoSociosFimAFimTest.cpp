// From the sample company, as an accountant pays its partners: the year's
// profit distributed with withholding and posted through the distribution
// screen (entries of the distribution's key that the entry screen will not
// delete, link and quota rows), then the interest on equity posted through
// its screen with the TJLP of the index register, and once more with the
// rate read from the revenue service's page (a local server here) after the
// register lost the month.

#include "entries/uLancamento.h"
#include "module/UnitTable.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoSocios.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/CurrencyMeioPar.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"

#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QMap>
#include <QSettings>
#include <QToolButton>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// The sample year is 2026, closed on 31/12; the partners are paid on the
// last day of the year, when the distribution's withholding applies.
constexpr int kPagamentoSociosUltimoMes = 202612;
constexpr int kPagamentoSociosEmpresa = demoSocios::kEmpresa;

// A page shaped like the revenue service's: the table of 2017-2027 with
// row 0 naming the years and one row per month; only December 2026 holds a
// rate.
QByteArray pagamentoSociosPaginaTjlp(const QString &taxaDezembro2026)
{
    static const char *const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    QString html = QStringLiteral("<html><body><div id=\"parent-fieldname-text\"><table><tbody><tr><td>Mês</td>");
    for (int ano = 2017; ano <= 2027; ++ano)
        html += QStringLiteral("<td>%1</td>").arg(ano);
    html += QStringLiteral("</tr>");
    for (int m = 1; m <= 12; ++m) {
        html += QStringLiteral("<tr><td>%1</td>").arg(QString::fromUtf8(meses[m - 1]));
        for (int ano = 2017; ano <= 2027; ++ano)
            html += QStringLiteral("<td>%1</td>").arg(ano == 2026 && m == 12 ? taxaDezembro2026 : QStringLiteral("*"));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table></div></body></html>");
    return html.toUtf8();
}

// The smallest web server the rate page needs, on 127.0.0.1 in a thread of
// its own (the fetch waits in the interface thread): every request gets the
// page.
class PagamentoSociosServidor {
public:
    explicit PagamentoSociosServidor(QByteArray pagina) : m_pagina(std::move(pagina))
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t n = sizeof a;
        if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_escuta, 4) != 0 ||
            ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        m_porta = ntohs(a.sin_port);
        m_thread = std::thread([this] { atende(); });
    }
    ~PagamentoSociosServidor()
    {
        if (m_escuta >= 0) {
            ::shutdown(m_escuta, SHUT_RDWR);
            ::close(m_escuta);
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    bool escutando() const { return m_porta > 0; }
    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1/tjlp").arg(m_porta); }
    int pedidos() const { return m_pedidos.load(); }

private:
    void atende()
    {
        for (;;) {
            const int c = ::accept(m_escuta, nullptr, nullptr);
            if (c < 0)
                return;
            QByteArray pedido;
            char buf[4096];
            while (!pedido.contains("\r\n\r\n")) {
                const ssize_t lidos = ::recv(c, buf, sizeof buf, 0);
                if (lidos <= 0)
                    break;
                pedido.append(buf, qsizetype(lidos));
            }
            ++m_pedidos;
            const QByteArray resposta = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                                        "Content-Length: " +
                                        QByteArray::number(m_pagina.size()) + "\r\n\r\n" + m_pagina;
            for (qsizetype enviado = 0; enviado < resposta.size();) {
                const ssize_t e = ::send(c, resposta.constData() + enviado, std::size_t(resposta.size() - enviado), MSG_NOSIGNAL);
                if (e <= 0)
                    break;
                enviado += e;
            }
            ::close(c);
        }
    }

    QByteArray m_pagina;
    int m_escuta = -1;
    int m_porta = 0;
    std::atomic<int> m_pedidos{0};
    std::thread m_thread;
};

class PagamentoSociosFimAFim : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        moduleUnits().Initialize();
        m_globais = hostGlobals();
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("MARIA");
        hostGlobals().WP_EMPRESA = 0;
        hostGlobals().WP_REFERENCIA = kPagamentoSociosUltimoMes;
        TfrStatusProcesso::SetVisivel(false);
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2026, 12, 31));
        // A screen opened from another gets a window of its own, as in the host.
        TPackagesUtil::SetShowScreen([](TfrSimples_QZM *tela) {
            tela->setParent(nullptr, Qt::Window);
            tela->show();
        });
        DemoDatabase::create(conn(), kPagamentoSociosUltimoMes);
    }
    void TearDown() override
    {
        ConfereSaldos(conn());
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvanta"), QStringLiteral("ZorvantaContabil"));
        s.remove(QStringLiteral("juros_sob_cap"));
        TPackagesUtil::SetShowScreen({});
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals() = m_globais;
        moduleUnits().Finalize();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    static bool registrada(const char *classe) { return ClassRegistry::instance().isRegistered(QString::fromLatin1(classe)); }

    Currency moeda(const QString &sql, const QVariantList &p = {}) { return moedaDaColuna(Sql::scalar(conn(), sql, p)); }
    qint64 numero(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(conn(), sql, p).toLongLong(); }

    // The year's profit of the head office and its branches (the screen
    // adds the branches' balances by default), from their entries, closings
    // left out.
    Currency lucroDoAno()
    {
        const int zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
        Currency lucro;
        for (const auto &[coluna, sinal] : {std::pair{QStringLiteral("BDCREDITO"), 1}, std::pair{QStringLiteral("BDDEBITO"), -1}}) {
            // coluna comes from the two names above.
            const Currency v = moeda(QStringLiteral("SELECT COALESCE(SUM(L.BDVALOR), 0) FROM ZORV_EMPRESAS_TLAN L "
                                                    "JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = ? AND P.BDCODTPLA = L.%1 "
                                                    "WHERE L.BDCODEMP IN (SELECT BDCODEMP FROM TEMPRESAS WHERE BDCODEMP = ? OR BDCODMATRIZ = ?) "
                                                    "AND L.BDTIPOLAN <> ? AND P.BDGRUPOCTA IN (3, 4) "
                                                    "AND L.BDDATA BETWEEN ? AND ?")
                                         .arg(coluna),
                                     {DemoDatabase::kChart, kPagamentoSociosEmpresa, kPagamentoSociosEmpresa, zeramento,
                                      Dialect::dateValue(QDate(2026, 1, 1)), Dialect::dateValue(QDate(2026, 12, 31))});
            lucro += sinal > 0 ? v : -v;
        }
        return lucro;
    }

    // One posted entry as the checks read it.
    struct Entrada {
        qint64 chave = 0;
        int debito = 0, credito = 0, livro = 0;
        Currency valor;
        QString chaveOnline;
        QDate data;
    };
    std::vector<Entrada> entradas(TTypeLancamentos tipo)
    {
        std::vector<Entrada> r;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCHAVE, COALESCE(BDDEBITO, 0), COALESCE(BDCREDITO, 0), BDVALOR, "
                                                "BDCHAVEONLINE, BDDATA, BDCONTABILIZACAO FROM ZORV_EMPRESAS_TLAN "
                                                "WHERE BDCODEMP = ? AND BDTIPOLAN = ? ORDER BY BDCHAVE"),
                                 {kPagamentoSociosEmpresa, TTiposLancamentos::getCodigoTipoLancamento(tipo)});
        while (q.next()) {
            Entrada e;
            e.chave = q.value(0).toLongLong();
            e.debito = q.value(1).toInt();
            e.credito = q.value(2).toInt();
            e.valor = moedaDaColuna(q.value(3));
            e.chaveOnline = q.value(4).toString();
            e.data = q.value(5).toDate();
            e.livro = q.value(6).toInt();
            r.push_back(e);
        }
        return r;
    }

    // Picks a balance kind as a person does, so the screen's change handler runs.
    static void escolheSaldo(ScreenDriver &d, int indice)
    {
        auto *cb = d.find<QComboBox>(QStringLiteral("cbSaldo"));
        if (cb->currentIndex() == indice)
            cb->setCurrentIndex(indice == 0 ? 1 : 0);
        cb->setCurrentIndex(indice);
        ScreenDriver::processEvents();
    }

    // The interest-on-equity screen filled for December 2026 on the capital.
    void preencheJuros(ScreenDriver &d)
    {
        const demoSocios::ContasSocios k = demoSocios::contas();
        d.open(QStringLiteral("TfrProcessoJurosSobCap"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kPagamentoSociosEmpresa));
        d.fill(QStringLiteral("edDatIni"), QStringLiteral("01/12/2026"));
        d.fill(QStringLiteral("edDatFin"), QStringLiteral("31/12/2026"));
        d.fill(QStringLiteral("edDatRec"), QStringLiteral("31/12/2026"));
        d.fill(QStringLiteral("edCODCTAPL"), QString::number(k.capital));
        escolheSaldo(d, 1); // "Atual"
        d.fill(QStringLiteral("edCodCtaJCP"), QString::number(k.despesaJcp));
        d.fill(QStringLiteral("edCodCtaIRRF"), QString::number(k.irrfJcp));
        d.fill(QStringLiteral("edCodImp"), QStringLiteral("1"));
    }

    // What a run of interest on equity left: its header, the partners'
    // rows and, when posted, each partner's gross and IRRF entries.
    void confereJuros(const Currency &taxa, bool contabilizado)
    {
        const demoSocios::ContasSocios k = demoSocios::contas();
        ASSERT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = ?"), {kPagamentoSociosEmpresa}), 1);
        QSqlQuery h = Sql::query(conn(), QStringLiteral("SELECT BDJUROSSOBCAP, BDTAXA, BDVLRSAL, BDCONTABILIZADO, BDIMPOSTO "
                                                        "FROM ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = ?"),
                                 {kPagamentoSociosEmpresa});
        ASSERT_TRUE(h.next());
        const qint64 chave = h.value(0).toLongLong();
        EXPECT_EQ(moedaDaColuna(h.value(1)), taxa);
        const Currency base = moedaDaColuna(h.value(2));
        EXPECT_EQ(base, Currency(500000)) << "the capital the sample's opening entry pays in";
        EXPECT_EQ(h.value(3).toInt(), contabilizado ? 1 : 0);
        EXPECT_EQ(h.value(4).toInt(), 1);
        h.finish();

        // Each partner's gross is its share of base x rate; the IRRF 17,5 %
        // (a receipt in 2026), every product to four places, half to even.
        const Currency juros = divideMeioPar(multiplicaMeioPar(base, taxa), Currency(100));
        const Currency aliquota = Currency::fromRaw(175000);
        QMap<int, std::pair<Currency, Currency>> porSocio; // partner -> gross, IRRF
        QSqlQuery p = Sql::query(conn(), QStringLiteral("SELECT BDCODSOC, BDVALOR, BDPERVLR, BDIRRF FROM PAR_ZORV_TJUROS_SOB_CAP "
                                                        "WHERE BDCODEMP = ? AND BDJUROSSOBCAP = ? ORDER BY BDCODSOC"),
                                 {kPagamentoSociosEmpresa, chave});
        Currency somaBruto;
        while (p.next()) {
            const Currency bruto = moedaDaColuna(p.value(1));
            const Currency irrf = moedaDaColuna(p.value(3));
            EXPECT_EQ(bruto, divideMeioPar(multiplicaMeioPar(moedaDaColuna(p.value(2)), juros), Currency(100))) << p.value(0).toInt();
            EXPECT_EQ(irrf, divideMeioPar(multiplicaMeioPar(aliquota, bruto), Currency(100))) << p.value(0).toInt();
            porSocio.insert(p.value(0).toInt(), {bruto, irrf});
            somaBruto += bruto;
        }
        EXPECT_EQ(porSocio.size(), 3);
        EXPECT_EQ(somaBruto, juros);

        const std::vector<Entrada> lancados = entradas(tlJurosSobCap);
        if (!contabilizado) {
            EXPECT_TRUE(lancados.empty());
            EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = ?"),
                             {kPagamentoSociosEmpresa}),
                      0);
            return;
        }
        // Per partner: the expense against the partner's payable, then the
        // IRRF taken from the payable to the withheld-tax account.
        Currency despesa, irrfLancado, irrfEsperado;
        for (const Entrada &e : lancados) {
            EXPECT_EQ(e.chaveOnline, QString::number(chave));
            EXPECT_EQ(e.data, QDate(2026, 12, 31));
            EXPECT_EQ(e.livro, 1);
            if (e.debito == k.despesaJcp) {
                EXPECT_EQ(e.credito, k.jcpAPagar);
                despesa += e.valor;
            } else {
                EXPECT_EQ(e.debito, k.jcpAPagar);
                EXPECT_EQ(e.credito, k.irrfJcp);
                irrfLancado += e.valor;
            }
        }
        for (const auto &[bruto, irrf] : porSocio)
            irrfEsperado += irrf;
        EXPECT_EQ(despesa, juros);
        EXPECT_EQ(irrfLancado, irrfEsperado);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = ? AND BDJUROSSOBCAP = ?"),
                         {kPagamentoSociosEmpresa, chave}),
                  qint64(lancados.size()));
    }

private:
    std::unique_ptr<QObject> m_modulos;
    HostGlobals m_globais;
};

TEST_P(PagamentoSociosFimAFim, TheYearsProfitIsDistributedWithWithholdingAndPosted)
{
    if (!registrada("TfrProcessoDistribuicaoLucros"))
        GTEST_SKIP() << "the distribution screen is not registered in this build";
    const demoSocios::ContasSocios k = demoSocios::contas();
    const Currency lucro = lucroDoAno();
    ASSERT_TRUE(lucro.isPositive());

    {
        ScreenDriver d;
        d.open(QStringLiteral("TfrProcessoDistribuicaoLucros"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kPagamentoSociosEmpresa));
        d.fill(QStringLiteral("edDataIni"), QStringLiteral("01/01/2026"));
        d.fill(QStringLiteral("edDataFim"), QStringLiteral("31/12/2026"));
        d.fill(QStringLiteral("edDataRecibo"), QStringLiteral("31/12/2026"));
        d.fill(QStringLiteral("edCODCTA"), QString::number(k.lucrosAcumulados));
        escolheSaldo(d, 0); // "Movimento"
        d.fill(QStringLiteral("edCodCtaBase"), QString::number(k.baseLucro));
        // The base account's formula gives the year's result of the head office and its branches.
        ASSERT_EQ(d.find<TEdit_Numerico_Padrao_QZM>(QStringLiteral("edValor"))->GetValor(), lucro);
        d.screenshot(QStringLiteral("pagamento_socios_distribuicao"));

        d.answer(mrYes); // "Deseja contabilizar a distribuição de lucros?"
        d.click(QStringLiteral("spOK"));
        // The holding's share is above R$ 50.000,00 and withholds nothing: said once.
        EXPECT_EQ(d.messages(),
                  (QStringList{QStringLiteral("MARIA, o valor da distribuição de lucros é superior a R$ 50.000,00, porém para "
                                              "sócios pessoa jurídica (CNPJ) não há retenção de IR, conforme a legislação "
                                              "vigente."),
                               QStringLiteral("Deseja contabilizar a distribuição de lucros?"),
                               QStringLiteral("Processo executado com sucesso!")}));
    }

    // The distribution's header.
    ASSERT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = ?"), {kPagamentoSociosEmpresa}), 1);
    const qint64 chave = numero(QStringLiteral("SELECT BDDISTLUCRO FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = ?"), {kPagamentoSociosEmpresa});
    EXPECT_EQ(numero(QStringLiteral("SELECT BDCONTABILIZADO FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = ?"), {kPagamentoSociosEmpresa}), 1);
    EXPECT_EQ(moeda(QStringLiteral("SELECT BDVLRSAL FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = ?"), {kPagamentoSociosEmpresa}), lucro);

    // The entries: type 47 with the key, on the receipt date, fiscal book;
    // the profit leaves "Lucros Acumulados" and every debit has its credits.
    const std::vector<Entrada> lancados = entradas(tlDistribuicaoLucros);
    ASSERT_FALSE(lancados.empty());
    Currency debitos, creditos, lucrosAcumulados, irrf;
    for (const Entrada &e : lancados) {
        EXPECT_EQ(e.chaveOnline, QString::number(chave));
        EXPECT_EQ(e.data, QDate(2026, 12, 31));
        EXPECT_EQ(e.livro, 1);
        EXPECT_TRUE(e.debito == 0 || e.credito == 0) << "one side per entry";
        (e.debito ? debitos : creditos) += e.valor;
        if (e.debito == k.lucrosAcumulados)
            lucrosAcumulados += e.valor;
        if (e.credito == k.irrfDistribuicao)
            irrf += e.valor;
    }
    EXPECT_EQ(debitos, creditos);
    EXPECT_EQ(lucrosAcumulados, lucro);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TDIST_LUCRO WHERE BDCODEMP = ? AND BDDISTLUCRO = ?"),
                     {kPagamentoSociosEmpresa, chave}),
              qint64(lancados.size()));

    // Per partner, what the query and the receipt will read: the division
    // value on its debit entry's link, 10 % withheld from the individuals'
    // month above R$ 50.000,00, none from the holding; the quota row of
    // December adds the same figures.
    QSqlQuery t = Sql::query(conn(),
                             QStringLiteral("SELECT T.BDCODSOC, T.BDVALOR, T.BDVALORIRRF, T.BDVALORBASE, T.BDVALORLIQ, "
                                            "C.BDVALORDISTRIBLUCRO, C.BDVALORIRRETIDO "
                                            "FROM TOL_ZORV_TDIST_LUCRO T JOIN ZORV_EMPRESAS_TLAN L "
                                            "ON L.BDCODEMP = T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE "
                                            "LEFT JOIN EMPRESAS_TSOCCOTAS C ON C.BDCODEMP = T.BDCODEMP AND C.BDCODSOC = T.BDCODSOC "
                                            "AND C.BDREFCOTA = 202612 "
                                            "WHERE T.BDCODEMP = ? AND T.BDDISTLUCRO = ? AND L.BDDEBITO = ? ORDER BY T.BDCODSOC"),
                             {kPagamentoSociosEmpresa, chave, k.lucrosAcumulados});
    Currency divisao, irrfSocios;
    int socios = 0;
    while (t.next()) {
        ++socios;
        const int socio = t.value(0).toInt();
        const Currency valor = moedaDaColuna(t.value(1));
        const Currency retido = moedaDaColuna(t.value(2));
        SCOPED_TRACE(socio);
        const Currency esperado =
            socio == demoSocios::kSocioHolding ? Currency() : multiplicaMeioPar(valor, Currency::fromRaw(1000));
        EXPECT_EQ(retido, esperado);
        EXPECT_EQ(moedaDaColuna(t.value(3)), socio == demoSocios::kSocioHolding ? Currency() : valor) << "the IRRF base";
        EXPECT_EQ(moedaDaColuna(t.value(4)), valor - retido) << "the net";
        EXPECT_EQ(moedaDaColuna(t.value(5)), valor);
        EXPECT_EQ(moedaDaColuna(t.value(6)), retido);
        divisao += valor;
        irrfSocios += retido;
    }
    EXPECT_EQ(socios, 3);
    EXPECT_EQ(divisao, lucro);
    EXPECT_EQ(irrf, irrfSocios);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS_PGTO WHERE BDCODEMP = ? AND BDDISTLUCRO = ?"),
                     {kPagamentoSociosEmpresa, chave}),
              3);

    // The entry screen will not delete an entry of the distribution: it says
    // another routine made it.
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&conn());
    EXPECT_TRUE(mgr.TemVinculoDistLucro(kPagamentoSociosEmpresa, lancados.front().chave));
    const QString motivo = mgr.GetInconsistenciaExclusaoTipo(
        nullptr, TTiposLancamentos::getCodigoTipoLancamento(tlDistribuicaoLucros), kPagamentoSociosEmpresa,
        lancados.front().chave, kPagamentoSociosEmpresa, QStringLiteral("tela de lançamentos"));
    ASSERT_FALSE(motivo.isEmpty());
    {
        ScreenDriver d;
        TListaObj params;
        params.AddOwned(new TDadosLancamento(kPagamentoSociosEmpresa, int(lancados.front().chave)));
        d.exibe(new TfrLancamento(), params);
        d.answer(mrYes);
        d.click(QStringLiteral("spExcluir"));
        EXPECT_EQ(d.lastMessage(), motivo);
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                     {kPagamentoSociosEmpresa, lancados.front().chave}),
              1);
}

TEST_P(PagamentoSociosFimAFim, InterestOnEquityWithTheRegistersTJLP)
{
    if (!registrada("TfrProcessoJurosSobCap"))
        GTEST_SKIP() << "the interest-on-equity screen is not registered in this build";
    const Currency taxa = demoSocios::taxaTJLP(kPagamentoSociosUltimoMes);
    {
        ScreenDriver d;
        preencheJuros(d);
        d.fill(QStringLiteral("edCodTaxa"), QString::number(demoSocios::kIndiceTJLP));
        d.screenshot(QStringLiteral("pagamento_socios_juros"));
        d.answer(mrYes); // "Deseja contabilizar os juros sobre capital próprio?"
        d.click(QStringLiteral("spOK"));
    }
    confereJuros(taxa, true);
}

TEST_P(PagamentoSociosFimAFim, InterestOnEquityWithTheRateFromThePage)
{
    if (!registrada("TfrProcessoJurosSobCap"))
        GTEST_SKIP() << "the interest-on-equity screen is not registered in this build";
    // The register lost December; the page has it.
    Sql::exec(conn(), QStringLiteral("DELETE FROM TINDVAL WHERE BDCODIND = ? AND BDREFIND = ?"),
              {demoSocios::kIndiceTJLP, kPagamentoSociosUltimoMes});
    PagamentoSociosServidor servidor(pagamentoSociosPaginaTjlp(QStringLiteral("0,5912%")));
    ASSERT_TRUE(servidor.escutando());
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvanta"), QStringLiteral("ZorvantaContabil"));
        s.setValue(QStringLiteral("juros_sob_cap/endereco_tjlp"), servidor.endereco());
        s.setValue(QStringLiteral("juros_sob_cap/tempo_limite"), 10);
    }
    {
        ScreenDriver d;
        preencheJuros(d);
        d.answer(mrYes); // fetch the rate from the revenue service's page
        d.fill(QStringLiteral("edCodTaxa"), QString::number(demoSocios::kIndiceTJLP));
        EXPECT_EQ(servidor.pedidos(), 1);
        EXPECT_TRUE(d.screen()->isEnabled()) << "the screen is enabled again";
        d.answer(mrNo); // recorded without posting
        d.click(QStringLiteral("spOK"));
    }
    confereJuros(Currency::fromRaw(5912), false);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TINDVAL WHERE BDCODIND = ? AND BDREFIND = ?"),
                     {demoSocios::kIndiceTJLP, kPagamentoSociosUltimoMes}),
              0)
        << "the rate read from the page is not stored";
}

ZORV_ON_EACH_BACKEND(PagamentoSociosFimAFim);

} // namespace
} // namespace zorv::test
