// The entry query's filtering search when the server cannot run the list:
// the installation that asks for it records the failure and searches again
// without the rest of the filter; every other installation gets the error.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "platform/rtl/Excecao.h"

#include <QSqlQuery>

namespace zorv::test {

class ConsultaLancamentoPesquisaTest : public ConsultaLancamentoFixture {
protected:
    static constexpr int kInstalacao = 77;

    void TearDown() override
    {
        TfrConsultaLancamento::FPersonalizacaoRecuperaPesquisa = 0;
        hostGlobals().WP_PERSONALIZACAO_CODIGO = 0;
        ConsultaLancamentoFixture::TearDown();
    }
    void instalacao(int recupera, int codigo)
    {
        TfrConsultaLancamento::FPersonalizacaoRecuperaPesquisa = recupera;
        hostGlobals().WP_PERSONALIZACAO_CODIGO = codigo;
    }
    // Two entries whose complement holds the text, a year apart, and one without.
    void semeiaTarifas()
    {
        m_marco = lanca(QDate(2024, 3, 5), kAluguel, kBanco, QStringLiteral("12,00"), QStringLiteral("Tarifa de março"));
        m_antiga = lanca(QDate(2022, 7, 1), kAluguel, kBanco, QStringLiteral("9,00"), QStringLiteral("Tarifa antiga"));
        lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("50,00"), QStringLiteral("Venda à vista"));
    }
    // The query narrowed by the filter builder to this month and to rural
    // properties, a criterion whose table the server has lost.
    TfrConsultaLancamento *abreFiltrada(ScreenDriver &d)
    {
        TfrConsultaLancamento *q = abre(d);
        TFiltroLancamentoMGR &f = q->FLancamentoDAO->FFiltroLancamento;
        f.FDataLanInicial = QDate(2024, 3, 1);
        f.FDataLanFinal = QDate(2024, 3, 31);
        f.FImoveisRurais = QStringLiteral("3");
        Sql::exec(conn(), QStringLiteral("DROP TABLE ZORV_EMPRESAS_TLPR"));
        q->spFiltrar->setChecked(true);
        coluna(q, QStringLiteral("BDCOMPL"));
        {
            const QSignalBlocker b(q->edSearch);
            q->edSearch->setText(QStringLiteral("Tarifa"));
        }
        return q;
    }
    QStringList errosRegistrados()
    {
        QStringList r;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDACAO = 7 AND BDCODEMP = ? "
                                                        "AND BDTABELA = ? ORDER BY BDCODIGO"),
                                 {kEmpresa, TLancamentoMGR::Tabela()});
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    qint64 m_marco = 0, m_antiga = 0;
};

TEST_P(ConsultaLancamentoPesquisaTest, AFailedSearchIsRecordedAndRunAgainWithoutTheFilter)
{
    semeiaTarifas();
    instalacao(kInstalacao, kInstalacao);
    ScreenDriver d;
    TfrConsultaLancamento *q = abreFiltrada(d);
    EXPECT_NO_THROW(q->TimerDelayedIncrementalSearchTimer());
    // The search stands alone: the month and the properties went with the filter.
    QList<qint64> achadas = chaves(q);
    std::sort(achadas.begin(), achadas.end());
    EXPECT_EQ(achadas, (QList<qint64>{std::min(m_marco, m_antiga), std::max(m_marco, m_antiga)}));
    const TFiltroLancamentoMGR &f = q->FLancamentoDAO->FFiltroLancamento;
    EXPECT_TRUE(f.FImoveisRurais.isEmpty());
    EXPECT_EQ(f.FFilterContent, QStringLiteral("Tarifa"));
    EXPECT_TRUE(q->grGrid->isEnabled());
    const QStringList erros = errosRegistrados();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("Erro na consulta de lançamentos. SQL: SELECT"))) << erros[0].toStdString();
    EXPECT_TRUE(erros[0].contains(QStringLiteral("ZORV_EMPRESAS_TLPR")));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(ConsultaLancamentoPesquisaTest, ASecondFailureRaisesTheFirstMessageWithTheStatement)
{
    semeiaTarifas();
    instalacao(kInstalacao, kInstalacao);
    ScreenDriver d;
    TfrConsultaLancamento *q = abreFiltrada(d);
    // Now the list itself cannot be read either.
    Sql::exec(conn(), QStringLiteral("DROP TABLE ZORV_EMPRESAS_TLAN_COMPL"));
    try {
        q->TimerDelayedIncrementalSearchTimer();
        ADD_FAILURE() << "a second failure must raise";
    } catch (const EZorvanta &e) {
        const QString texto = e.message();
        const qsizetype sql = texto.indexOf(QStringLiteral(" SQL: SELECT"));
        ASSERT_GT(sql, 0) << texto.toStdString();
        // What the server said the first time, then the statement tried last.
        EXPECT_TRUE(texto.left(sql).contains(QStringLiteral("ZORV_EMPRESAS_TLPR"), Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_TRUE(texto.mid(sql).contains(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL")));
        EXPECT_FALSE(texto.mid(sql).contains(QStringLiteral("ZORV_EMPRESAS_TLPR")));
    }
    EXPECT_EQ(errosRegistrados().size(), 1);
    EXPECT_TRUE(q->grGrid->isEnabled());
}

// Without the installation's code the failure reaches the user as it is:
// nothing is recorded and the filter stays as the user built it.
TEST_P(ConsultaLancamentoPesquisaTest, OtherInstallationsGetTheErrorAndKeepTheirFilter)
{
    semeiaTarifas();
    const struct {
        int recupera, codigo;
    } casos[] = {{0, 0}, {kInstalacao, 12}, {0, kInstalacao}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("recovery for %1, installation %2").arg(c.recupera).arg(c.codigo).toStdString());
        instalacao(c.recupera, c.codigo);
        ScreenDriver d;
        TfrConsultaLancamento *q = abreFiltrada(d);
        EXPECT_THROW(q->TimerDelayedIncrementalSearchTimer(), std::exception);
        EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FImoveisRurais, QStringLiteral("3"));
        EXPECT_TRUE(q->grGrid->isEnabled());
        EXPECT_TRUE(errosRegistrados().isEmpty());
        // Put back what the next case drops again.
        Sql::exec(conn(), QStringLiteral("CREATE TABLE ZORV_EMPRESAS_TLPR (BDCODEMP INTEGER, BDCHAVE BIGINT, "
                                         "BDCODIMOVRUR INTEGER)"));
    }
}

ZORV_ON_EACH_BACKEND(ConsultaLancamentoPesquisaTest);

} // namespace zorv::test
