// The subaccount data of an entry side (the data screen opened with the
// entry's subaccount manager) and the auxiliary ledger's queries over the
// hand-worked company of LedgerFixture.

#include "tests/ledger/LedgerFixture.h"

#include "ledger/uRazaoAuxiliarSubcontas.h"
#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QLabel>

namespace zorv::test {
namespace {

class RazaoAuxiliarSubcontasTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        uRazaoAuxiliarSubcontas_Initialization();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TNATSUBCONTA_ECD (BDCODNATSUBCONTA, BDDESCRICAO, BDCODEXP) VALUES "
                                    "(1, 'Mais-valia', '60'), (2, 'Ágio', '65'), (3, 'Valor justo', '61'), "
                                    "(4, 'Outra', 'A1'), (5, 'Sem código', '')"));
        // Banco (11) is a subaccount of Caixa (10), nature 1.
        natureza(1);
    }

    void TearDown() override
    {
        m_lan.reset();
        uRazaoAuxiliarSubcontas_Finalization();
        LedgerFixture::TearDown();
    }

    void natureza(int codigo)
    {
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCODSUBCONTA = ?, BDCODNATSUBCONTA = ? "
                                         "WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                  {kCaixa, codigo, kPlano, kBanco});
    }

    // The entry manager on E1 and its subaccount manager as the entry screen
    // keeps them: an in-memory aggregate, its record filled for the debit.
    void abreLancamento(qint64 chave, int natureza = 1, const char *valor = "300.0000")
    {
        lan = TLancamentoMGR::CreateMgr(nullptr, true);
        m_lan.reset(lan);
        sub = TZORV_EMPRESAS_TLSUBCTAMGR::CreateMgr(lan, true);
        lan->AddAggregateDAO(sub);
        if (chave > 0)
            lan->CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                             eaNone, false, {kEmpresa, chave});
        sub->SelectLancamento(kEmpresa, chave, -1);
        TRASValues &v = sub->RASValues;
        v.FDebCre = 0;
        v.FCodEmp = kEmpresa;
        v.FChave = chave;
        v.FSubconta = kBanco;
        v.FCorrelata = kCaixa;
        v.FNatureza = natureza;
        v.FData = QDate(2024, 1, 5);
        v.FValor = *Currency::tryParseDb(QString::fromLatin1(valor));
    }

    TfrRazaoAuxiliarSubcontas *abreTela(ScreenDriver &d, const TListaObj &params = TListaObj())
    {
        return d.open<TfrRazaoAuxiliarSubcontas>(QStringLiteral("TfrRazaoAuxiliarSubcontas"),
                                                 QList<TDAOFactory *>{sub, lan}, params);
    }

    void gravaSubconta(qint64 chave, int lado, const QString &codPatrimonial)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLSUBCTA (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODPATRIMONIAL, "
                                 "BDDESCRESUMIDA, BDVLRPARCELA, BDADOCAOINICIAL) VALUES (?, ?, ?, ?, 'Item', ?, 'FALSE')"),
                  {kEmpresa, chave, lado, codPatrimonial, qlonglong(100000)});   // 10,00 in ten-thousandths
    }

    int linhasTabela()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLSUBCTA")).toInt();
    }

    std::unique_ptr<TLancamentoMGR> m_lan;
    TLancamentoMGR *lan = nullptr;
    TZORV_EMPRESAS_TLSUBCTAMGR *sub = nullptr;
};

// The investee CNPJ is asked only for the natures whose explanation code is
// 60 or 65; a code that is not a number counts as 0.
TEST_P(RazaoAuxiliarSubcontasTest, CnpjSoParaNaturezas60e65)
{
    const struct {
        int natureza;
        const char *codExp;
        bool cnpj;
    } casos[] = {{1, "60", true}, {2, "65", true}, {3, "61", false}, {4, "A1", false}, {5, "", false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.codExp);
        ScreenDriver d;
        abreLancamento(e1, caso.natureza);
        auto *tela = abreTela(d);
        EXPECT_EQ(tela->pnCodExp->text(), QString::fromLatin1(caso.codExp));
        EXPECT_EQ(tela->emCNPJInvestida->isEnabled(), caso.cnpj);
        EXPECT_EQ(tela->PrimeiroCampo(), caso.cnpj ? static_cast<QWidget *>(tela->emCNPJInvestida)
                                                   : static_cast<QWidget *>(tela->edCodPatrimonial));
        // Shown, never edited.
        for (const char *nome : {"edSubconta", "edContaCorrelata", "edCodNatSubCta", "edCodEmp", "edChave", "cbDebCre"})
            EXPECT_FALSE(d.find(QString::fromLatin1(nome))->isEnabled()) << nome;
        EXPECT_EQ(tela->edSubconta->Codigo(), QString::number(kBanco));
        EXPECT_FALSE(tela->pnSubconta->text().isEmpty());
        d.click(QStringLiteral("spCancelar"));
        ScreenDriver::processEvents();
    }
}

// A side without data: a new row with the entry's date and value (two
// decimals of the four the record holds); typed, it stays in the manager's
// memory until the entry manager commits, then the table has it.
TEST_P(RazaoAuxiliarSubcontasTest, NovoLadoGuardaEmMemoriaAteOLancamentoGravar)
{
    ScreenDriver d;
    abreLancamento(e1, 3, "1234.5678");
    auto *tela = abreTela(d);
    EXPECT_EQ(tela->edChave->text(), QString::number(e1));
    EXPECT_TRUE(tela->FieldsContainer->IsNovo());
    EXPECT_EQ(tela->edVlrParcela->text(), QStringLiteral("1.234,57"));
    EXPECT_EQ(tela->edData->GetData(), QDate(2024, 1, 5));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCodPatrimonial"));
    d.screenshot(QStringLiteral("razao_auxiliar_subcontas"));

    d.fill(QStringLiteral("edCodPatrimonial"), QStringLiteral("PAT-01"));
    d.fill(QStringLiteral("edQtdeInicial"), QStringLiteral("12"));
    d.fill(QStringLiteral("edIdentificadorItem"), QStringLiteral("ITEM-9"));
    d.fill(QStringLiteral("edDescResumida"), QStringLiteral("Máquina"));
    tela->cbAdocao->setCurrentIndex(1);
    d.click(QStringLiteral("spOK"));
    ScreenDriver::processEvents();
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(d.screen(), nullptr);   // closed after the post

    EXPECT_EQ(linhasTabela(), 0);
    ASSERT_TRUE(sub->SearchKey(QStringLiteral("BDCODEMP;BDCHAVE;BDDEBCRE"), {kEmpresa, e1, 0}));
    lan->Commit();
    QSqlQuery q = Sql::query(conn(),
                             QStringLiteral("SELECT BDCODPATRIMONIAL, BDQTDEINICIAL, BDIDENTIFICADORITEM, BDDESCRESUMIDA, "
                                            "BDDATARECONHECIMENTO, BDVLRPARCELA, BDADOCAOINICIAL, BDCNPJINVESTIDA "
                                            "FROM ZORV_EMPRESAS_TLSUBCTA WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDDEBCRE = 0"),
                             {kEmpresa, e1});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("PAT-01"));
    EXPECT_EQ(q.value(1).toInt(), 12);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("ITEM-9"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Máquina"));
    EXPECT_EQ(q.value(4).toDate(), QDate(2024, 1, 5));
    EXPECT_EQ(q.value(5).toLongLong(), 12345700);   // 1.234,57 in ten-thousandths
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("TRUE"));
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_EQ(linhasTabela(), 1);
}

// A side that has data loads it and edits that row; the other side's row is
// left alone.
TEST_P(RazaoAuxiliarSubcontasTest, LadoComDadosCarregaEEdita)
{
    gravaSubconta(e1, 0, QStringLiteral("PAT-D"));
    gravaSubconta(e1, 1, QStringLiteral("PAT-C"));
    ScreenDriver d;
    abreLancamento(e1);
    auto *tela = abreTela(d);
    EXPECT_FALSE(tela->FieldsContainer->IsNovo());
    EXPECT_EQ(tela->edCodPatrimonial->text(), QStringLiteral("PAT-D"));
    EXPECT_EQ(tela->edVlrParcela->text(), QStringLiteral("10,00"));   // the stored value, not the entry's
    d.fill(QStringLiteral("edCodPatrimonial"), QStringLiteral("PAT-D2"));
    d.click(QStringLiteral("spOK"));
    ScreenDriver::processEvents();
    lan->Commit();
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODPATRIMONIAL FROM ZORV_EMPRESAS_TLSUBCTA "
                                                 "WHERE BDCHAVE = ? AND BDDEBCRE = 0"), {e1}).toString(),
              QStringLiteral("PAT-D2"));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODPATRIMONIAL FROM ZORV_EMPRESAS_TLSUBCTA "
                                                 "WHERE BDCHAVE = ? AND BDDEBCRE = 1"), {e1}).toString(),
              QStringLiteral("PAT-C"));
    EXPECT_EQ(linhasTabela(), 2);
}

// A new entry (key 0): the key stays empty and a row is inserted; opening
// the side again edits that row instead of adding another.
TEST_P(RazaoAuxiliarSubcontasTest, ChaveZeroDeixaChaveVaziaEInsere)
{
    ScreenDriver d;
    abreLancamento(0);
    auto *tela = abreTela(d);
    EXPECT_TRUE(tela->edChave->text().isEmpty());
    EXPECT_TRUE(tela->FieldsContainer->IsNovo());
    d.fill(QStringLiteral("edCodPatrimonial"), QStringLiteral("NOVO"));
    d.click(QStringLiteral("spOK"));
    ScreenDriver::processEvents();
    EXPECT_EQ(sub->RecordCount(), 1);

    auto *outra = abreTela(d);
    EXPECT_FALSE(outra->FieldsContainer->IsNovo());
    EXPECT_EQ(outra->edCodPatrimonial->text(), QStringLiteral("NOVO"));
    d.click(QStringLiteral("spCancelar"));
    ScreenDriver::processEvents();
    EXPECT_EQ(sub->RecordCount(), 1);
    EXPECT_EQ(linhasTabela(), 0);
}

// Escape: on the first field (the asset code, CNPJ disabled) it cancels and
// closes, leaving nothing in the manager; on another field it goes back to
// the first one.
TEST_P(RazaoAuxiliarSubcontasTest, EscapeVoltaAoPrimeiroCampoOuCancela)
{
    ScreenDriver d;
    abreLancamento(e1, 3);
    auto *tela = abreTela(d);
    ASSERT_FALSE(tela->emCNPJInvestida->isEnabled());
    d.type(QStringLiteral("edCodPatrimonial"), QStringLiteral("X"));
    d.focus(QStringLiteral("edDescResumida"));
    d.escape();
    ScreenDriver::processEvents();
    ASSERT_NE(d.screen(), nullptr);
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCodPatrimonial"));
    d.escape();
    ScreenDriver::processEvents();
    EXPECT_EQ(d.screen(), nullptr);
    EXPECT_FALSE(sub->SearchKey(QStringLiteral("BDCODEMP;BDCHAVE;BDDEBCRE"), {kEmpresa, e1, 0}));
    lan->Commit();
    EXPECT_EQ(linhasTabela(), 0);
}

// Escape with the CNPJ enabled: the CNPJ is the first field.
TEST_P(RazaoAuxiliarSubcontasTest, EscapeComCnpjVoltaAoCnpj)
{
    ScreenDriver d;
    abreLancamento(e1, 1);
    auto *tela = abreTela(d);
    ASSERT_TRUE(tela->emCNPJInvestida->isEnabled());
    d.focus(QStringLiteral("edCodPatrimonial"));
    d.escape();
    ScreenDriver::processEvents();
    ASSERT_NE(d.screen(), nullptr);
    EXPECT_EQ(d.focusedName(), QStringLiteral("emCNPJInvestida"));
}

// Read-only (a boxed true as the first parameter): nothing editable.
TEST_P(RazaoAuxiliarSubcontasTest, SomenteLeituraNadaEditavel)
{
    gravaSubconta(e1, 0, QStringLiteral("PAT-D"));
    ScreenDriver d;
    abreLancamento(e1, 1);
    TListaObj params;
    params.AddNew<TBoolean_QZM>(true);
    auto *tela = abreTela(d, params);
    EXPECT_TRUE(tela->SomenteLeitura());
    EXPECT_EQ(tela->edCodPatrimonial->text(), QStringLiteral("PAT-D"));
    for (const auto &it : tela->FieldsContainer->Items())
        EXPECT_FALSE(it.Control->isEnabled()) << it.Control->objectName().toStdString();
    EXPECT_FALSE(tela->spOK->isEnabled());
    EXPECT_FALSE(tela->spExcluir->isEnabled());
}

// The report's rows over the hand-worked company: three entries with
// subaccount data in the period (E1 both books, E2 corporate, E3 fiscal) and
// one outside it (E0). Fiscal: E1 and E3; corporate: E1 and E2.
TEST_P(RazaoAuxiliarSubcontasTest, RazaoAuxiliarPorLivro)
{
    const qint64 fiscal = [&] {
        TLancamentoMGR mgr(nullptr);
        Lancamento l;
        l.empresa = kEmpresa;
        l.data = QDate(2024, 2, 12);
        l.debito = kBanco;
        l.credito = kReceita;
        l.valor = Currency(80);
        l.contabilizacao = 1;
        return mgr.Lancar(l);
    }();
    const qint64 societaria = [&] {
        TLancamentoMGR mgr(nullptr);
        Lancamento l;
        l.empresa = kEmpresa;
        l.data = QDate(2024, 1, 28);
        l.debito = kBanco;
        l.credito = kReceita;
        l.valor = Currency(45);
        l.contabilizacao = 2;
        return mgr.Lancar(l);
    }();
    gravaSubconta(e1, 0, QStringLiteral("A"));
    gravaSubconta(fiscal, 0, QStringLiteral("F"));
    gravaSubconta(societaria, 0, QStringLiteral("S"));
    gravaSubconta(e0, 0, QStringLiteral("FORA"));   // 15/12/2023, Caixa, before the period

    std::unique_ptr<TContasPlanosMGR> mgr(TContasPlanosMGR::CreateMgr(nullptr));
    auto linhas = [&] {
        QStringList out;
        ClientDataSet &ds = mgr->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(ds.FN("BDCODTPLA").AsInteger())
                       .arg(ds.FN("BDDATA").AsVariant().toDate().toString(QStringLiteral("dd/MM")))
                       .arg(ds.FN("BDCODPATRIMONIAL").AsString())
                       .arg(ds.FN("BDDEBCRE").AsInteger())
                       .arg(ds.FN("BDVALOR").AsCurrency().toDbString(2))
                       .arg(ds.FN("BDCONTACORRELATA").AsInteger())
                       .arg(ds.FN("BDNATUREZA").AsInteger());
        return out;
    };
    const QDate de(2024, 1, 1), ate(2024, 2, 29);
    ASSERT_TRUE(mgr->GetContasRazaoAuxiliarSubcontas(nullptr, kEmpresa, de, ate, 1));
    EXPECT_EQ(mgr->RecordCount(), 1);
    EXPECT_EQ(mgr->FN("BDCODTPLA").AsInteger(), kBanco);

    ASSERT_TRUE(mgr->GetRazaoAuxiliarSubcontas(nullptr, kEmpresa, de, ate, 1));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("11|05/01|A|0|300.00|10|1"), QStringLiteral("11|12/02|F|0|80.00|10|1")}));
    ASSERT_TRUE(mgr->GetRazaoAuxiliarSubcontas(nullptr, kEmpresa, de, ate, 2));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("11|05/01|A|0|300.00|10|1"), QStringLiteral("11|28/01|S|0|45.00|10|1")}));

    // A period with E0 alone: the Caixa side, outside the period above.
    ASSERT_TRUE(mgr->GetContasRazaoAuxiliarSubcontas(nullptr, kEmpresa, QDate(2023, 12, 1), QDate(2023, 12, 31), 1));
    EXPECT_EQ(mgr->FN("BDCODTPLA").AsInteger(), kCaixa);
    EXPECT_FALSE(mgr->GetRazaoAuxiliarSubcontas(nullptr, kEmpresa, QDate(2024, 3, 1), QDate(2024, 3, 31), 1));
}

ZORV_ON_EACH_BACKEND(RazaoAuxiliarSubcontasTest);

} // namespace
} // namespace zorv::test
