// The rural-producer page of the bulk alteration, opened from the entry
// query's "Troca global do produtor rural": the property tab read from its
// edits and side boxes, the entries of the query in scope, the question
// stating how many entries change (No keeps every row), and Yes writing
// only the rows of entries that move a rural-producer account.

#include "ConsultaLancamentoFixture.h"

#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>

using namespace zorv;
using namespace zorv::test;

namespace {

const QString kSenhaRural = QStringLiteral("Rural-123");

class AlteracaoCamposProdutorRuralTelaTest : public ConsultaLancamentoFixture {
protected:
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        TUsuarioMGR::CriaUsuario(QStringLiteral("chefe"), kSenhaRural, true);
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDPRODUTORRURAL = 'TRUE' WHERE BDCODEMP = ?"), {kEmpresa});
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTACAIXAPR = 'TRUE' WHERE BDCODTPLA = ?"), {kCaixa});
        rural = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"));
        comum = lanca(QDate(2024, 3, 5), kAluguel, kBanco, QStringLiteral("20,00"));
        for (qint64 k : {rural, comum})
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDCODIMOVRUR, BDTIPMOV, BDCTACOR, "
                                     "BDTIPDOC, BDTIPLAN, BDTIPOPE, BDTRANSTIPOPE, BDTIPOPARTICIPANTE, BDTRANSFERENCIA) "
                                     "VALUES (?, ?, 1, 1, 100, 0, 0, 0, 1, 0, 'FALSE')"),
                      {kEmpresa, k});
    }
    int imovel(qint64 chave)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDCODIMOVRUR FROM ZORV_EMPRESAS_TLPR WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                           {kEmpresa, chave})
            .toInt();
    }
    int tipo(qint64 chave)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDTIPOLAN FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                           {kEmpresa, chave})
            .toInt();
    }
    TfrAlteracaoCamposLancamentoNovo *abreRural(ScreenDriver &d, TfrConsultaLancamento *q)
    {
        q->spTrocaProdutorRuralClick();
        TfrAlteracaoCamposLancamentoNovo *t = q->findChild<TfrAlteracaoCamposLancamentoNovo *>();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!t)
                t = qobject_cast<TfrAlteracaoCamposLancamentoNovo *>(w);
        if (t)
            d.adopt(t);
        return t;
    }
    qint64 rural = 0, comum = 0;
};

TEST_P(AlteracaoCamposProdutorRuralTelaTest, ThePropertyTabChangesTheRuralRowsOfTheQueryAfterTheQuestion)
{
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamentoNovo *t = abreRural(d, q);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pgDadosGerais->currentWidget(), t->tsProdutorRural);
    t->edImovelAnt->SetValorInteger(1);
    t->edImovelAtu->SetValorInteger(4);

    // No to the question: the count is stated and nothing stays written.
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenhaRural);
    d.answer(mrNo);
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("1 lançamento(s) terão os dados do produtor rural alterados. Confirma?")});
    EXPECT_EQ(imovel(rural), 1);
    EXPECT_NE(tipo(rural), 2000);

    // Yes: the rural entry's row and stamp; the entry without a rural
    // account keeps its row.
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenhaRural);
    d.answer(mrYes);
    d.click(QStringLiteral("spOk"));
    const QStringList msgs = d.takeMessages();
    ASSERT_FALSE(msgs.isEmpty());
    EXPECT_EQ(msgs.first(), QStringLiteral("1 lançamento(s) terão os dados do produtor rural alterados. Confirma?"));
    EXPECT_EQ(imovel(rural), 4);
    EXPECT_EQ(tipo(rural), 2000);
    EXPECT_EQ(imovel(comum), 1);
    EXPECT_NE(tipo(comum), 2000);
}

TEST_P(AlteracaoCamposProdutorRuralTelaTest, WithTheDebitSideUntickedADebitRuralAccountIsLeft)
{
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamentoNovo *t = abreRural(d, q);
    ASSERT_NE(t, nullptr);
    t->edImovelAnt->SetValorInteger(1);
    t->edImovelAtu->SetValorInteger(4);
    t->ckDebitoImovel->setChecked(false);
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenhaRural);
    d.click(QStringLiteral("spOk"));
    const QStringList msgs = d.takeMessages();
    // No question for nothing to change: the entries left are listed.
    ASSERT_FALSE(msgs.isEmpty());
    EXPECT_EQ(msgs.first(), QStringLiteral("Foram encontradas inconsistências.")) << msgs.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msgs.join(QLatin1Char('|')).contains(QStringLiteral("não são de produtor rural")));
    EXPECT_EQ(imovel(rural), 1);
    EXPECT_NE(tipo(rural), 2000);
}

ZORV_ON_EACH_BACKEND(AlteracaoCamposProdutorRuralTelaTest);

} // namespace
