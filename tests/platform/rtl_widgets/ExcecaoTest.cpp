// Every error class has one root that keeps the Portuguese message whole,
// and the scope guards that replaced "undo and rethrow".

#include "platform/accounting/BalanceteParametros.h"
#include "platform/accounting/RazaoParametros.h"
#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/report/ReportTypes.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/ModuleLoader.h"
#include "platform/tasks/BackgroundTask.h"
#include "platform/tasks/TAutoThreadPadrao.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace zorv {
namespace {

const QString kTexto = QStringLiteral("Não foi possível gravar o lançamento nº 12 — ação à vista: “ç”");

template <typename E>
std::function<void()> lanca()
{
    return [] { throw E(kTexto); };
}

// Thrown through a plain std::exception handler and through the root, each
// class keeps its own type and the whole text, in UTF-8 for what().
TEST(Excecao, EveryErrorClassIsAnEZorvantaWithItsMessage)
{
    const struct {
        const char *nome;
        std::function<void()> lancar;
        std::function<bool(const EZorvanta &)> doTipo;
    } casos[] = {
        {"EDatabase", lanca<EDatabase>(), [](const EZorvanta &e) { return dynamic_cast<const EDatabase *>(&e); }},
        {"EDataSet", lanca<EDataSet>(), [](const EZorvanta &e) { return dynamic_cast<const EDataSet *>(&e); }},
        {"ELancamento", lanca<ELancamento>(), [](const EZorvanta &e) { return dynamic_cast<const ELancamento *>(&e); }},
        {"EReport", lanca<EReport>(), [](const EZorvanta &e) { return dynamic_cast<const EReport *>(&e); }},
        {"ERazao", lanca<ERazao>(), [](const EZorvanta &e) { return dynamic_cast<const ERazao *>(&e); }},
        {"EBalancete", lanca<EBalancete>(), [](const EZorvanta &e) { return dynamic_cast<const EBalancete *>(&e); }},
        {"EUsuario", lanca<EUsuario>(), [](const EZorvanta &e) { return dynamic_cast<const EUsuario *>(&e); }},
        {"EFiltroLancamento", lanca<EFiltroLancamento>(),
         [](const EZorvanta &e) { return dynamic_cast<const EFiltroLancamento *>(&e); }},
        {"EModuleLoad", lanca<EModuleLoad>(), [](const EZorvanta &e) { return dynamic_cast<const EModuleLoad *>(&e); }},
        {"ERegistry", lanca<ERegistry>(), [](const EZorvanta &e) { return dynamic_cast<const ERegistry *>(&e); }},
        {"ETaskFailure", lanca<ETaskFailure>(), [](const EZorvanta &e) { return dynamic_cast<const ETaskFailure *>(&e); }},
        {"TErroException", lanca<TErroException>(),
         [](const EZorvanta &e) { return dynamic_cast<const ETaskFailure *>(&e); }},
        {"EExceptionTratadaInformativa_QZM", lanca<EExceptionTratadaInformativa_QZM>(),
         [](const EZorvanta &e) { return dynamic_cast<const EExceptionTratadaInformativa_QZM *>(&e); }},
        {"EDialogInTask", lanca<EDialogInTask>(), [](const EZorvanta &e) { return dynamic_cast<const EDialogInTask *>(&e); }},
    };
    const QByteArray utf8 = kTexto.toUtf8();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.lancar();
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), utf8.constData());
            const auto *raiz = dynamic_cast<const EZorvanta *>(&e);
            ASSERT_NE(raiz, nullptr);
            EXPECT_EQ(raiz->message(), kTexto);
            EXPECT_TRUE(c.doTipo(*raiz));
        }
    }
    // The classes that had their own accessor keep it.
    EXPECT_EQ(ERazao(kTexto).mensagem(), kTexto);
    EXPECT_EQ(EBalancete(kTexto).mensagem(), kTexto);
    EXPECT_EQ(ELancamento(kTexto).mensagem(), kTexto);
    EXPECT_EQ(EFiltroLancamento(kTexto).mensagem(), kTexto);
    EXPECT_EQ(TErroException(kTexto).Mensagem(), kTexto);
    EXPECT_EQ(EAbortaProcesso().message(), QStringLiteral("processo interrompido"));
}

// Siblings stay apart: a handler for one class lets another pass, and the
// classes that used to be invalid_argument are no longer caught as one.
TEST(Excecao, HandlersStillTellTheClassesApart)
{
    auto capturadoComo = [](const std::function<void()> &lancar) -> QString {
        try {
            lancar();
        } catch (const ERazao &) {
            return QStringLiteral("ERazao");
        } catch (const EDatabase &) {
            return QStringLiteral("EDatabase");
        } catch (const EZorvanta &) {
            return QStringLiteral("EZorvanta");
        } catch (const std::invalid_argument &) {
            return QStringLiteral("invalid_argument");
        }
        return QString();
    };
    EXPECT_EQ(capturadoComo(lanca<ERazao>()), QStringLiteral("ERazao"));
    EXPECT_EQ(capturadoComo(lanca<EDatabase>()), QStringLiteral("EDatabase"));
    EXPECT_EQ(capturadoComo(lanca<EBalancete>()), QStringLiteral("EZorvanta"));
    EXPECT_EQ(capturadoComo([] { throw std::invalid_argument("x"); }), QStringLiteral("invalid_argument"));
}

// what() points into the exception object itself: it survives the
// temporary the message came from, and a copy has its own.
TEST(Excecao, WhatOutlivesTheMessageItWasBuiltFrom)
{
    std::optional<EReport> copia;
    {
        QString temporario = QStringLiteral("Relatório %1 não encontrado.").arg(42);
        EReport original(temporario);
        temporario.fill(u'x');
        copia.emplace(original);
    }
    EXPECT_STREQ(copia->what(), "Relatório 42 não encontrado.");
    EXPECT_EQ(copia->message(), QStringLiteral("Relatório 42 não encontrado."));
}

// --- guards ----------------------------------------------------------------------------

TEST(Guarda, AoSairRunsOnEveryExitAoFalharOnlyWhenAnErrorLeaves)
{
    int sempre = 0, falha = 0;
    auto escopo = [&](bool lancar) {
        auto a = aoSair([&] { ++sempre; });
        auto b = aoFalhar([&] { ++falha; });
        if (lancar)
            throw EDatabase(QStringLiteral("falhou"));
    };
    escopo(false);
    EXPECT_EQ(sempre, 1);
    EXPECT_EQ(falha, 0);
    EXPECT_THROW(escopo(true), EDatabase);
    EXPECT_EQ(sempre, 2);
    EXPECT_EQ(falha, 1);

    int dispensado = 0;
    {
        auto g = aoSair([&] { ++dispensado; });
        g.dismiss();
    }
    EXPECT_EQ(dispensado, 0);
}

// A clean-up that fails while an error is already leaving must not end the
// program: the first error reaches the caller. On a normal exit its own
// error propagates, as if it had been written at the end of the scope.
TEST(Guarda, ACleanUpThatFailsNeverHidesTheFirstError)
{
    try {
        auto g = aoSair([] { throw EDataSet(QStringLiteral("limpeza falhou")); });
        throw ELancamento(QStringLiteral("o primeiro erro"));
    } catch (const EZorvanta &e) {
        EXPECT_EQ(e.message(), QStringLiteral("o primeiro erro"));
    }
    bool propagou = false;
    try {
        auto g = aoSair([] { throw EDataSet(QStringLiteral("limpeza falhou")); });
    } catch (const EDataSet &e) {
        propagou = true;
        EXPECT_EQ(e.message(), QStringLiteral("limpeza falhou"));
    }
    EXPECT_TRUE(propagou);
    // Guards inside a handler see only the errors raised after them.
    try {
        throw EReport(QStringLiteral("já tratado"));
    } catch (const EReport &) {
        int falha = 0;
        {
            auto g = aoFalhar([&] { ++falha; });
        }
        EXPECT_EQ(falha, 0);
    }
}

} // namespace
} // namespace zorv
