#pragma once
// A small group of companies with two charts, on every backend:
//
//   1 "Matriz Ltda"  head office, branches 2 and 3; register chart 5, but
//                    chart 1 from 01/2023 and chart 5 again from 07/2024
//   2 "Filial Norte" branch of 1, chart 1
//   3 "Filial Sul"   branch of 1, chart 2
//   4 "Outra S.A."   outside any group, chart 1, history plan 2
//
// Chart 1 (classification order):
//   1 1 ATIVO · 2 1.1 · 3 1.1.01 Caixa · 4 1.1.02 Bancos · 5 1.1.02.001
//   · 6 1.1.03 Clientes (participants) · 10 2 PASSIVO · 11 2.1.01
//   Fornecedores (no account "2.1") · 20 3 · 21 3.1 · 22 3.1.01 · 23 3.10
//   · 24 3.10.01
// Chart 2: 1 "1" ATIVO, 3 "1.9" Outro caixa.
//
// The framework's data modules exist, the test database is the session's,
// the host's reference month is 06/2024 and user 5 is logged in.

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/TestDatabase.h"

#include <memory>

namespace zorv {

class AccountingCore : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_owner = std::make_unique<QObject>();
        m_modules = createFrameworkDataModules(m_owner.get());
        m_globais = hostGlobals();
        hostGlobals().WP_REFERENCIA = 202406;
        hostGlobals().WP_CODIGOUSUARIO = 5;
        seed();
    }
    void TearDown() override
    {
        m_owner.reset(); // managers and data modules go before the database
        hostGlobals() = m_globais;
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    QObject *owner() const { return m_owner.get(); }
    const FrameworkDataModules &modules() const { return m_modules; }
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toLongLong();
    }

private:
    void seed()
    {
        Connection &c = conn();
        const QString emp = QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODHIST, "
                                           "BDCODCENTROS, BDCODWEB) VALUES (?, ?, ?, ?, ?, ?, ?)");
        Sql::exec(c, emp, {1, QStringLiteral("Matriz Ltda"), QVariant(), 5, 1, 1, QStringLiteral("web-1")});
        Sql::exec(c, emp, {2, QStringLiteral("Filial Norte"), 1, 1, 1, 1, QVariant()});
        Sql::exec(c, emp, {3, QStringLiteral("Filial Sul"), 1, 2, 1, 0, QVariant()});
        Sql::exec(c, emp, {4, QStringLiteral("Outra S.A."), 0, 1, 2, QVariant(), QStringLiteral("  ")});
        const QString ref = QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, "
                                           "BDCODCENTROS) VALUES (?, ?, ?, ?, ?, ?)");
        Sql::exec(c, ref, {1, 202301, QStringLiteral("Matriz Ltda"), 1, 1, 1});
        Sql::exec(c, ref, {1, 202407, QStringLiteral("Matriz Nova Ltda"), 5, 3, QVariant()});

        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                             "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        struct Conta {
            int plano, codigo;
            const char *cl, *nome, *apelido;
            int tipo, grupo, participante;
        };
        const Conta contas[] = {
            {1, 1, "1", "ATIVO", "ATV", 0, 0, 0},
            {1, 2, "1.1", "ATIVO CIRCULANTE", "AC", 0, 0, 0},
            {1, 3, "1.1.01", "Caixa", "CX", 1, 0, 0},
            {1, 4, "1.1.02", "Bancos", "BCO", 0, 0, 0},
            {1, 5, "1.1.02.001", "Banco Alfa", "ALFA", 1, 0, 0},
            {1, 6, "1.1.03", "Clientes", "CLI", 1, 0, 1},
            {1, 10, "2", "PASSIVO", "PAS", 0, 1, 0},
            {1, 11, "2.1.01", "Fornecedores", "FOR", 1, 1, 1},
            {1, 20, "3", "RECEITAS", "REC", 0, 3, 0},
            {1, 21, "3.1", "Receita bruta", "RB", 0, 3, 0},
            {1, 22, "3.1.01", "Vendas", "VEN", 1, 3, 0},
            {1, 23, "3.10", "Outras receitas", "OR", 0, 3, 0},
            {1, 24, "3.10.01", "Receitas financeiras", "RF", 1, 3, 0},
            {2, 1, "1", "ATIVO", "ATV", 0, 0, 0},
            {2, 3, "1.9", "Outro caixa", "OCX", 1, 0, 0},
        };
        for (const Conta &k : contas) {
            const QString cl = QString::fromLatin1(k.cl);
            Sql::exec(c, conta,
                      {k.plano, k.codigo, cl, QString::fromLatin1(k.nome), QString::fromLatin1(k.apelido), k.tipo, k.grupo,
                       int(cl.count(QLatin1Char('.'))) + 1, k.participante});
        }
    }

    std::unique_ptr<QObject> m_owner;
    FrameworkDataModules m_modules;
    HostGlobals m_globais;
};

} // namespace zorv
