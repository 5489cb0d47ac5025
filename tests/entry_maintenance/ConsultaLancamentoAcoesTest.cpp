// The entry query's actions that hand work to the entry manager or to other
// screens: the copy of an entry in its own company, the entry screen's
// delete right over the list, and the withholding screen's values.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/PermissoesUsuario.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TPackagesUtil.h"

#include <QApplication>
#include <QSqlQuery>

#include <memory>

namespace zorv::test {

// Stands in for the withholding screen: keeps the managers it was handed.
class TfrLancamentoY570Fake : public TfrSimples_QZM {
    Q_OBJECT
public:
    using TfrSimples_QZM::TfrSimples_QZM;
    void SetListaDAO(const QList<TDAOFactory *> &lista) override
    {
        TfrSimples_QZM::SetListaDAO(lista);
        recebidos().clear();
        for (TDAOFactory *m : lista)
            recebidos() << m;
    }
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        somenteLeitura() = complemento::SomenteLeitura(lista);
    }
    static QList<QPointer<TDAOFactory>> &recebidos()
    {
        static QList<QPointer<TDAOFactory>> l;
        return l;
    }
    static bool &somenteLeitura()
    {
        static bool b = false;
        return b;
    }
};

class ConsultaLancamentoAcoesTest : public ConsultaLancamentoFixture {
protected:
    void TearDown() override
    {
        TControleUsuario::SetAplicaPermissoes(false);
        ConsultaLancamentoFixture::TearDown();
    }
    // The entry screen the query opened, when there is one.
    static TfrLancamento *lancamentoAberto(TfrConsultaLancamento *q)
    {
        const QList<TfrLancamento *> telas = q->findChildren<TfrLancamento *>();
        return telas.isEmpty() ? nullptr : telas.last();
    }
};

// The copy keeps what the entry says and leaves what ties it to others: a
// SPED transaction and the reconciliation marks stay with the original; a
// copy to another company takes that company's plans.
TEST_P(ConsultaLancamentoAcoesTest, TheManagerCopiesAnEntryUnderANewKey)
{
    const QString longo = QString(260, u'x') + QStringLiteral(" fim");
    const qint64 k = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("321,09"), longo, kEmpresa, 1,
                           {RateioCentroCusto{1, 0, 2, Currency::parse(QStringLiteral("321,09")), 100.0}});
    altera(k, QStringLiteral("BDCONCD"), QStringLiteral("TRUE"));
    altera(k, QStringLiteral("BDTIPOCONC"), 1);
    altera(k, QStringLiteral("BDTRANSACAO"), 44);
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&conn());

    const qint64 mesma = mgr.copiaLancamento(nullptr, kEmpresa, kEmpresa, k);
    ASSERT_GT(mesma, k);
    const std::optional<Lancamento> c = mgr.Ler(kEmpresa, mesma);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->data, QDate(2024, 3, 5));
    EXPECT_EQ(c->debito, kBanco);
    EXPECT_EQ(c->credito, kReceita);
    EXPECT_EQ(c->valor, Currency::parse(QStringLiteral("321,09")));
    EXPECT_EQ(c->complemento, longo);
    ASSERT_EQ(c->rateios.size(), 1u);
    EXPECT_EQ(c->rateios[0].tpcc, 2);
    EXPECT_EQ(c->transacao, 0);
    EXPECT_EQ(campo(mesma, QStringLiteral("COALESCE(BDCONCD, 'FALSE')")).toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(campo(mesma, QStringLiteral("COALESCE(BDTIPOCONC, 0)")).toInt(), 0);

    const qint64 filial = mgr.copiaLancamento(nullptr, kEmpresa, kFilial, k);
    ASSERT_GT(filial, 0);
    EXPECT_EQ(campo(filial, QStringLiteral("BDVALOR"), kFilial), campo(k, QStringLiteral("BDVALOR")));

    // A copy the rules refuse: raised when asked, shown otherwise; nothing written.
    const qint64 antes = conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN"));
    EXPECT_THROW(mgr.copiaLancamento(nullptr, kEmpresa, kOutra, k, false), ELancamento);
    {
        ScreenDriver d;
        EXPECT_EQ(mgr.copiaLancamento(nullptr, kEmpresa, kOutra, k, true), 0);
        EXPECT_EQ(d.takeMessages().size(), 1);
    }
    EXPECT_EQ(mgr.copiaLancamento(nullptr, kEmpresa, kEmpresa, k + 1000), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), antes);
}

// F4 on the key of an integration entry of a company without branches
// copies it in that company and opens the copy.
TEST_P(ConsultaLancamentoAcoesTest, F4OnTheKeyOfAnIntegrationEntryCopiesItAndOpensTheCopy)
{
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = NULL WHERE BDCODEMP = ?"), {kFilial});
    const qint64 k = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("75,00"), QStringLiteral("Folha"));
    altera(k, QStringLiteral("BDTIPOLAN"), 200);
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, k);
    coluna(q, QStringLiteral("BDCHAVE"));
    const qint64 antes = conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {kEmpresa});
    q->AlterarOuCopiarLancamento();
    for (const QString &m : d.takeMessages())
        ADD_FAILURE() << m.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {kEmpresa}), antes + 1);
    const qint64 nova = conta(QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {kEmpresa});
    EXPECT_EQ(campo(nova, QStringLiteral("BDCOMPL")).toString(), QStringLiteral("Folha"));
    ScreenDriver::processEvents();
    TfrLancamento *l = lancamentoAberto(q);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->edCHAVE->text().toLongLong(), nova);
    l->close();
}

// Deleting from the query needs the right to delete entries on the entry
// screen, not only on the query.
TEST_P(ConsultaLancamentoAcoesTest, DeletingNeedsTheEntryScreensDeleteRight)
{
    const qint64 k = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"));
    TControleUsuario::SetPermissoesUsuario(conn(), kUsuario, QStringLiteral("TfrConsultaLancamento"), pmTodas);
    TControleUsuario::SetPermissoesUsuario(conn(), kUsuario, QStringLiteral("TfrLancamento"), pmTodas & ~pmExcluir);
    TControleUsuario::SetAplicaPermissoes(true);
    {
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        posiciona(q, k);
        q->spExcluirClick();
        const QStringList m = d.takeMessages();
        ASSERT_EQ(m.size(), 1);
        EXPECT_FALSE(m[0].startsWith(QStringLiteral("Confirma"))) << m[0].toStdString();
        EXPECT_EQ(existe(k), 1);
    }
    TControleUsuario::SetPermissoesUsuario(conn(), kUsuario, QStringLiteral("TfrLancamento"), pmTodas);
    {
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        posiciona(q, k);
        d.answer(mrYes);
        q->spExcluirClick();
        EXPECT_EQ(existe(k), 0);
        EXPECT_EQ(lixeira(k), 1);
    }
}

// The withholding screen gets the entry's Y570 manager with its values (the
// value as money, to the cent) and the entry's credit rows loaded, read-only
// (the query posts nothing).
TEST_P(ConsultaLancamentoAcoesTest, TheWithholdingScreenReceivesTheEntrysRowsReadOnly)
{
    RegisterClass<TfrLancamentoY570Fake>(QStringLiteral("TfrLancamentoY570"));
    std::shared_ptr<void> desfaz(nullptr, [](void *) { UnRegisterClass(QStringLiteral("TfrLancamentoY570")); });
    const qint64 k = lanca(QDate(2024, 3, 5), kAluguel, kBanco, QStringLiteral("1.234,56"));
    for (int lado : {0, 1})
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_Y570 (BDCODEMP, BDCHAVE, BDDEBCRE, BDNOME) VALUES (?, ?, ?, ?)"),
                  {kEmpresa, k, lado, QStringLiteral("Fonte %1").arg(lado)});
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, k);
    TfrLancamentoY570Fake::recebidos().clear();
    TfrLancamentoY570Fake::somenteLeitura() = false;
    q->spY570Click();
    const QList<QPointer<TDAOFactory>> &r = TfrLancamentoY570Fake::recebidos();
    ASSERT_EQ(r.size(), 2);
    auto *y570 = qobject_cast<TZORV_EMPRESAS_TLAN_Y570MGR *>(r[0].data());
    ASSERT_TRUE(y570);
    EXPECT_EQ(y570->Y570Values.FValor, Currency::parse(QStringLiteral("1234,56")));
    EXPECT_EQ(y570->Y570Values.FConta, kBanco);
    EXPECT_EQ(y570->Y570Values.FDebCre, 1);
    EXPECT_EQ(y570->Y570Values.FCodEmp, kEmpresa);
    EXPECT_EQ(y570->Y570Values.FChave, k);
    ASSERT_EQ(y570->RecordCount(), 1);
    EXPECT_EQ(y570->FN("BDNOME").AsString(), QStringLiteral("Fonte 1"));
    EXPECT_TRUE(TfrLancamentoY570Fake::somenteLeitura());
    EXPECT_EQ(r[1], q->FLancamentoDAO);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrLancamentoY570Fake *>(w))
            w->close();
}

ZORV_ON_EACH_BACKEND(ConsultaLancamentoAcoesTest);

} // namespace zorv::test

#include "ConsultaLancamentoAcoesTest.moc"
