// The apportionment editor opened from the entry screen: the proposal from
// the prepared apportionment, the close by the split rule (absorbed within
// 0.02, refused outside it or when the company requires a split), the
// values redone when the entry value changed, the refusal of a zero value,
// and the splits posted with the entry and kept in the cost-centre balances.

#include "tests/entries/LancamentoPostFixture.h"

#include "entries/uLanRateio.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TPreparaRateioMGR.h"
#include "platform/services/Dialogs.h"

#include "platform/rtl/ClassRegistry.h"

#include <QSqlQuery>
#include <QTreeWidget>

#include <memory>

namespace zorv::test {
namespace {

Currency rc(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

class LanRateioTest : public LancamentoPost {
protected:
    void SetUp() override
    {
        LancamentoPost::SetUp();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLanRateio")))
            uLanRateio_Initialization();
        Sql::exec(conn(), QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                         "BDTIPCTA, BDNIVEL) VALUES (1, 3, '3', 'Produção', 'PROD', 1, 1)"));
    }

    void prepara(std::initializer_list<std::pair<int, const char *>> partes, int conta = kAluguel)
    {
        std::unique_ptr<TPreparaRateioMGR> m(TPreparaRateioMGR::CreateMgr(nullptr, true));
        m->SetConnection(&conn());
        for (const auto &[tpcc, perc] : partes)
            m->Grava(kEmpresa, kPlano, conta, 1, tpcc, rc(perc));
    }

    // The entry typed up to its value (debit Aluguéis, credit Caixa).
    TfrLancamento *digitaLancamento(ScreenDriver &d, const char *valor = "100,00",
                                    const QString &complemento = QStringLiteral("Aluguel de março"))
    {
        TfrLancamento *s = abreEmpresa(d);
        Digitacao l = Digitacao::de(kAluguel, kCaixa, valor);
        l.complemento = complemento;
        digita(d, l);
        return s;
    }

    // Opens the debit side's editor; null when it did not open.
    TfrLanRateio *abreRateio(ScreenDriver &d, TfrLancamento *s, int lado = 0)
    {
        // Where the company requires a split, leaving the value opened it already.
        for (TfrLanRateio *r : s->findChildren<TfrLanRateio *>())
            if (r->isVisible())
                return d.adopt(r);
        if (lado == 0)
            s->spRateioDebitoClick();
        else
            s->spRateioCreditoClick();
        ScreenDriver::processEvents();
        // The editor is a window owned by the entry screen.
        for (TfrLanRateio *r : s->findChildren<TfrLanRateio *>())
            if (r->isVisible())
                return d.adopt(r);
        return nullptr;
    }

    // Types one share into the editor by cost centre and value.
    void digitaParte(ScreenDriver &d, int tpcc, const char *valor)
    {
        d.fill(QStringLiteral("edCODTPCC"), QString::number(tpcc));
        d.tab();   // past the percentage (which proposes what is free)
        d.type(QStringLiteral("edVALOR"), QString::fromLatin1(valor));
        d.click(QStringLiteral("spOK"));
    }

    QStringList lista(TfrLanRateio *r)
    {
        QStringList linhas;
        for (int i = 0; i < r->lvRateios->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = r->lvRateios->topLevelItem(i);
            linhas << QStringLiteral("%1 %2 %3 %4").arg(it->text(0), it->text(1), it->text(2), it->text(3));
        }
        return linhas;
    }

    QStringList rateiosGravados(qint64 chave)
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE "
                                                "BDCODEMP = 1 AND BDCHAVE = ? ORDER BY BDDEBCRE, BDCODTPCC"),
                                 {chave});
        while (q.next())
            out << QStringLiteral("%1;%2;%3")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(Currency::fromRaw(q.value(2).toLongLong()).format(2));
        return out;
    }

    // Back on the entry screen, posts the entry; returns its key.
    qint64 grava(ScreenDriver &d, TfrLancamento *tela)
    {
        const qint64 antes = lancamentos();
        d.adopt(tela);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
        EXPECT_EQ(lancamentos(), antes + 1);
        return ultimaChave();
    }
};

// Three prepared shares of 33.33 %: the last takes the cent, the close keeps
// it, and the entry posts shares summing to its value with their balances.
TEST_P(LanRateioTest, ProposalFromPreparedSplitIsPostedWithTheEntry)
{
    ScreenDriver d;
    TfrLancamento *s = digitaLancamento(d);
    // Prepared after the value was left, so the editor opens by its button
    // (a prepared split would have opened it on leaving the value).
    prepara({{1, "33.33"}, {2, "33.33"}, {3, "33.33"}});
    TfrLanRateio *r = abreRateio(d, s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowModality(), Qt::WindowModal) << "the entry screen waits behind the editor";
    EXPECT_EQ(txt(lista(r)), txt(QStringList{QStringLiteral("1 Administrativo 33,33 33,33"),
                                             QStringLiteral("2 Comercial 33,33 33,33"),
                                             QStringLiteral("3 Produção 33,34 33,34")}));
    EXPECT_EQ(r->edTotalVlr->GetValor(), rc("100"));
    EXPECT_EQ(r->edTotalPerc->GetValor(), rc("100"));
    d.screenshot(QStringLiteral("LanRateio"));
    ASSERT_TRUE(d.closeScreen());
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    EXPECT_TRUE(s->isEnabled());

    const qint64 chave = grava(d, s);
    EXPECT_EQ(txt(rateiosGravados(chave)),
              txt(QStringList{QStringLiteral("0;1;33,33"), QStringLiteral("0;2;33,33"), QStringLiteral("0;3;33,34")}));
    esperaSaldosCorretos();
}

// Typed shares against 100.00: within 0.02 the last share absorbs the
// difference; outside it the editor stays open on the cost centre.
TEST_P(LanRateioTest, CloseAbsorbsWithinTwoCentsAndRefusesBeyond)
{
    struct Caso {
        const char *segunda;
        bool fecha;
        const char *guardada;
    };
    for (const Caso &caso : {Caso{"40,02", true, "40,00"}, Caso{"39,98", true, "40,00"}, Caso{"39,97", false, ""},
                             Caso{"40,03", false, ""}}) {
        SCOPED_TRACE(caso.segunda);
        ScreenDriver d;
        TfrLancamento *s = digitaLancamento(d, "100,00", QStringLiteral("Rateio ") + QLatin1String(caso.segunda));
        TfrLanRateio *r = abreRateio(d, s);
        ASSERT_NE(r, nullptr);
        digitaParte(d, 1, "60,00");
        digitaParte(d, 2, caso.segunda);
        d.takeMessages();
        if (caso.fecha) {
            ASSERT_TRUE(d.closeScreen());
            EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
            const qint64 chave = grava(d, s);
            EXPECT_EQ(txt(rateiosGravados(chave)),
                      txt(QStringList{QStringLiteral("0;1;60,00"), QStringLiteral("0;2;") + QLatin1String(caso.guardada)}));
            esperaSaldosCorretos();
        } else {
            EXPECT_FALSE(d.closeScreen());
            EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{TfrLanRateio::MensagemNaoFechou()}));
            EXPECT_EQ(txt(d.focusedName()), "edCODTPCC");
            EXPECT_EQ(r->getValTotCC(), rc("60") + Currency::parse(QString::fromLatin1(caso.segunda)))
                << "nothing is changed by a refused close";
        }
    }
}

// 25 % / 75 % typed on 100.00; the entry value becomes 200.00: reopening
// redoes the values from the percentages, and they are what is posted.
TEST_P(LanRateioTest, ValuesFollowTheEntryValueWhenItChanges)
{
    ScreenDriver d;
    TfrLancamento *s = digitaLancamento(d);
    ASSERT_NE(abreRateio(d, s), nullptr);
    digitaParte(d, 1, "25,00");
    digitaParte(d, 2, "75,00");
    ASSERT_TRUE(d.closeScreen());
    d.adopt(s);
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("200,00"));
    d.takeMessages();
    TfrLanRateio *r = abreRateio(d, s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(txt(lista(r)), txt(QStringList{QStringLiteral("1 Administrativo 50,00 25,00"),
                                             QStringLiteral("2 Comercial 150,00 75,00")}));
    ASSERT_TRUE(d.closeScreen());
    const qint64 chave = grava(d, s);
    EXPECT_EQ(txt(rateiosGravados(chave)), txt(QStringList{QStringLiteral("0;1;50,00"), QStringLiteral("0;2;150,00")}));
    esperaSaldosCorretos();
}

// A new share is proposed what is still free, at its value.
TEST_P(LanRateioTest, NewShareIsProposedWhatIsFree)
{
    ScreenDriver d;
    TfrLancamento *s = digitaLancamento(d, "250,00");
    TfrLanRateio *r = abreRateio(d, s);
    ASSERT_NE(r, nullptr);
    digitaParte(d, 1, "100,00");
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("2"));
    EXPECT_EQ(r->edPERCENTUAL->GetValor(), rc("60"));
    EXPECT_EQ(r->edVALOR->GetValor(), rc("150"));
}

// Nothing apportioned: the close is refused only where the company requires
// a split and the account is an apportionment account without participants.
TEST_P(LanRateioTest, EmptySplitRefusedOnlyWhenRequired)
{
    struct Caso {
        const char *empresaExige;
        const char *contaDeRateio;
        bool recusa;
    };
    for (const Caso &caso : {Caso{"FALSE", "TRUE", false}, Caso{"TRUE", "FALSE", false}, Caso{"TRUE", "TRUE", true}}) {
        SCOPED_TRACE(std::string(caso.empresaExige) + "/" + caso.contaDeRateio);
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDABRIRRATEIO = ? WHERE BDCODEMP = 1"),
                  {QString::fromLatin1(caso.empresaExige)});
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTARATEIO = ? WHERE BDCODPLAPADRAO = 1 AND BDCODTPLA = ?"),
                  {QString::fromLatin1(caso.contaDeRateio), kAluguel});
        ScreenDriver d;
        TfrLancamento *s = abreEmpresa(d);
        d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
        d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
        d.fill(QStringLiteral("edCredito"), QString::number(kCaixa));
        d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
        ASSERT_NE(abreRateio(d, s), nullptr);
        d.takeMessages();
        EXPECT_EQ(d.closeScreen(), !caso.recusa);
        EXPECT_EQ(txt(d.takeMessages()),
                  txt(caso.recusa ? QStringList{TfrLanRateio::MensagemNaoFechou()} : QStringList()));
    }
}

// A zero entry value: the warning, no editor, nothing divided, and the entry
// screen stays usable.
TEST_P(LanRateioTest, ZeroValueOpensNoEditor)
{
    ScreenDriver d;
    TfrLancamento *s = digitaLancamento(d);
    prepara({{1, "50"}, {2, "50"}});
    s->edVALOR->SetValor(Currency());
    d.takeMessages();
    EXPECT_EQ(abreRateio(d, s), nullptr);
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{TfrLanRateio::MensagemValorZero()}));
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(s->FLanCC_DEBDAO->Active() ? s->FLanCC_DEBDAO->RecordCount() : 0, 0);
}

ZORV_ON_EACH_BACKEND(LanRateioTest);

} // namespace
} // namespace zorv::test
