// From a generated entry back to the screen that generated it, and the key
// the entry has after that screen posted it again.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TZORV_BASE_LINK_CONT_ONLINEMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QCoreApplication>

namespace zorv::test {
namespace {


// Stands for a generating screen: keeps what it was opened with.
class TfrTesteGerador : public TfrSimples_QZM {
public:
    explicit TfrTesteGerador(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        if (auto *d = lista.As<TDadosLancamento>(0)) {
            empresa = d->FCodEmp;
            chave = d->FChave;
            data = d->FData;
        }
        ultimo = this;
    }
    int empresa = 0;
    int chave = 0;
    QDate data;
    static inline TfrTesteGerador *ultimo = nullptr;
};

class LinkOnlineTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        link.reset(TZORV_BASE_LINK_CONT_ONLINEMGR::CreateMgr(nullptr));
        link->SetConnection(&conn());
        tipo = TTiposLancamentos::getCodigoTipoLancamento(tlIntegracaoAtivoImobilizado);
        link->SetLink(tipo, QStringLiteral("TfrTesteGerador"), QStringLiteral("Ativo imobilizado"));
    }
    void TearDown() override
    {
        link.reset();
        ServicosTest::TearDown();
    }
    qint64 gerado(const char *chaveOnline)
    {
        const qint64 k = lanca(1, kDia, kCaixa, kVendas, "1,00");
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = ?, BDCHAVEONLINE = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                  {tipo, chaveOnline ? QVariant(QString::fromLatin1(chaveOnline)) : QVariant(), k});
        return k;
    }
    std::unique_ptr<TZORV_BASE_LINK_CONT_ONLINEMGR> link;
    int tipo = 0;
};

TEST_P(LinkOnlineTest, TheScreenOfATypeAndTheEntrysKeyAfterItWasPostedAgain)
{
    const qint64 k = gerado("BEM-15");
    EXPECT_EQ(link->SelectLinkOnlineReverso(1, k, tipo), QStringLiteral("TfrTesteGerador"));
    EXPECT_EQ(link->SelectLinkOnlineReverso(1, k, 1), QString());
    EXPECT_EQ(link->SelectLinkOnlineReverso(1, 0, tipo), QString());
    link->SetLink(tipo, QStringLiteral("TfrOutraTela"));
    EXPECT_EQ(link->SelectLinkOnlineReverso(1, k, tipo), QStringLiteral("TfrOutraTela"));

    // Still there: the same key.
    EXPECT_EQ(link->RecarregarChaveAtual(), k);
    // Deleted and posted again by its routine: the new key of the same run.
    mgr->Excluir(1, k);
    gerado("BEM-16");
    const qint64 nova = gerado("BEM-15");
    EXPECT_EQ(link->RecarregarChaveAtual(), nova);
    // Gone for good.
    mgr->Excluir(1, nova);
    EXPECT_EQ(link->RecarregarChaveAtual(), 0);

    // An entry without a run is found only by its own key.
    const qint64 solto = gerado(nullptr);
    link->SelectLinkOnlineReverso(1, solto, tipo);
    mgr->Excluir(1, solto);
    gerado(nullptr);
    EXPECT_EQ(link->RecarregarChaveAtual(), 0);
}

TEST_P(LinkOnlineTest, TheGeneratingScreenOpensWithTheEntryAndCallsBackWhenItCloses)
{
    ASSERT_TRUE(RegisterClass<TfrTesteGerador>(QStringLiteral("TfrTesteGerador")));
    struct Remove {
        ~Remove() { UnRegisterClass(QStringLiteral("TfrTesteGerador")); }
    } remove;
    const qint64 k = gerado("BEM-1");
    int fechou = 0;
    TfrTesteGerador::ultimo = nullptr;
    ASSERT_TRUE(link->CarregarLinkOnlineReverso(nullptr, QStringLiteral("TfrTesteGerador"), k, 1, kDia,
                                                [&](QObject &) { ++fechou; }));
    ASSERT_NE(TfrTesteGerador::ultimo, nullptr);
    EXPECT_EQ(TfrTesteGerador::ultimo->empresa, 1);
    EXPECT_EQ(TfrTesteGerador::ultimo->chave, k);
    EXPECT_EQ(TfrTesteGerador::ultimo->data, kDia);
    TfrTesteGerador::ultimo->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(link->RecarregarChaveAtual(), k);

    EXPECT_FALSE(link->CarregarLinkOnlineReverso(nullptr, QString(), k, 1, kDia, {}));
    // A screen that is not registered: the launcher's one message.
    EXPECT_FALSE(link->CarregarLinkOnlineReverso(nullptr, QStringLiteral("TfrNaoExiste"), k, 1, kDia, {}));
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

ZORV_ON_EACH_BACKEND(LinkOnlineTest);

} // namespace
} // namespace zorv::test
