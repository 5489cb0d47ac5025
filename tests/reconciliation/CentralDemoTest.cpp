// From the sample company, as an accountant works: the filter opens the
// centre on the bank account for March, sides are marked with the keyboard,
// the balances move, "Aplicar" stores the marks; while the centre is open a
// second one on the same account and month is refused.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "reconciliation/uCentralConciliacoes.h"
#include "reconciliation/uFiltroCentralConciliacoes.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

class CentralDemoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 31));
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_EMPRESA = 1;
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrFiltroCentralConciliacoes")))
            uFiltroCentralConciliacoes_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrCentralConciliacoes")))
            uCentralConciliacoes_Initialization();
        DemoDatabase::create(conn(), 202403);
        for (const DemoAccount &a : DemoDatabase::chart())
            if (a.classification == QLatin1String("1.1.1.02.001"))
                m_banco = a.code;
    }
    void TearDown() override
    {
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_CODIGOUSUARIO = 0;
        hostGlobals().WP_EMPRESA = 0;
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Fills the filter with company 1, March 2024 and the bank, and confirms.
    void confirmaFiltro(ScreenDriver &d, TfrFiltroCentralConciliacoes *f)
    {
        f->edCODEMP->SetValorInteger(1);
        f->edCODEMP->Validar();
        f->edDataIni->SetData(QDate(2024, 3, 1));
        f->edDataFim->SetData(QDate(2024, 3, 31));
        f->edConta->SetValorInteger(m_banco);
        f->edConta->Validar();
        d.click(QStringLiteral("spOK"));
    }
    static QList<TfrCentralConciliacoes *> centrais()
    {
        QList<TfrCentralConciliacoes *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *c = qobject_cast<TfrCentralConciliacoes *>(w); c && c->isVisible())
                out << c;
        return out;
    }
    QString armazenado(qint64 chave)
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT BDCONCD || '|' || BDCONCC FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 "
                                          "AND BDCHAVE = ?"),
                           {chave})
            .toString();
    }

    std::unique_ptr<QObject> m_modulos;
    int m_banco = 0;
};

TEST_P(CentralDemoTest, OContadorConciliaOBancoDeMarcoEUmaSegundaCentralERecusada)
{
    ASSERT_GT(m_banco, 0);
    ScreenDriver d;
    auto *f = d.open<TfrFiltroCentralConciliacoes>(QStringLiteral("TfrFiltroCentralConciliacoes"));
    confirmaFiltro(d, f);
    ASSERT_TRUE(d.takeMessages().isEmpty());
    ASSERT_EQ(centrais().size(), 1);
    TfrCentralConciliacoes *t = centrais().first();
    ClientDataSet &ds = t->GetDAOFactory()->DataSet();
    ASSERT_GE(ds.RecordCount(), 2) << "the sample bank account moves in March";
    const QString saldoAtual = t->ValorRotulo(QStringLiteral("Saldo atual:"));
    const QString aConciliar = t->ValorRotulo(QStringLiteral("Saldo a conciliar:"));

    // The first side reconciled with the space bar, the second pending with P.
    t->grGrid->setFocus();
    t->grGrid->setCurrentIndex(t->grGrid->model()->index(0, t->grGrid->GetColunaPorNome(QStringLiteral("BDCONCILIADO"))));
    ds.First();
    const qint64 k1 = ds.FN("BDCHAVE").AsInteger();
    const int lado1 = int(ds.FN("BDDEBCRE").AsInteger());
    d.key(Qt::Key_Space); // marks and moves on to the next row
    const qint64 k2 = ds.FN("BDCHAVE").AsInteger();
    const int lado2 = int(ds.FN("BDDEBCRE").AsInteger());
    d.key(Qt::Key_P);
    EXPECT_EQ(t->MantemConciliacao()->Count(), 2);
    EXPECT_NE(t->ValorRotulo(QStringLiteral("Saldo conciliação:")), t->FormataValor(Currency()));
    EXPECT_NE(t->ValorRotulo(QStringLiteral("Saldo pendente:")), t->FormataValor(Currency()));
    EXPECT_NE(t->ValorRotulo(QStringLiteral("Saldo a conciliar:")), aConciliar);
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo atual:")), saldoAtual) << "marks move no balance";

    // A second centre on the same account and month is refused while this one is open.
    auto *f2 = d.open<TfrFiltroCentralConciliacoes>(QStringLiteral("TfrFiltroCentralConciliacoes"));
    confirmaFiltro(d, f2);
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Atenção: A Central de Conciliações já se encontra aberta para esta mesma "
                                         "empresa, conta, participante e período.")});
    EXPECT_EQ(centrais().size(), 1);

    // Applied, the marks are stored on the entries' sides.
    d.answer(mrYes); // "Deseja aplicar todas as alterações?"
    d.answer(mrYes); // the difference question, when debit and credit differ
    QApplication::setActiveWindow(t);
    t->grGrid->setFocus();
    d.key(Qt::Key_F12);
    d.takeMessages();
    EXPECT_EQ(t->MantemConciliacao()->Count(), 0);
    const QString s1 = armazenado(k1).section(QLatin1Char('|'), lado1, lado1);
    EXPECT_EQ(s1, QStringLiteral("TRUE"));
    const QString s2 = armazenado(k2).section(QLatin1Char('|'), lado2, lado2);
    EXPECT_EQ(s2, QStringLiteral("FALSE"));
    EXPECT_GT(Sql::scalar(conn(), QStringLiteral("SELECT BDCONCILIACAOPENDENTE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 "
                                                 "AND BDCHAVE = ?"),
                          {k2})
                  .toInt(),
              0);
}

ZORV_ON_EACH_BACKEND(CentralDemoTest);

} // namespace
} // namespace zorv::test
