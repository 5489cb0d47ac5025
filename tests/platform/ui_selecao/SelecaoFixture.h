#pragma once
// A small group of companies for the selectors, on every backend:
//
//   1 "Matriz Ltda"   head office of 2 and 3; chart 1; cost-centre plan 1
//   2 "Filial Norte"  branch of 1
//   3 "Filial Sul"    branch of 1
//   4 "Sozinha S.A."  no branches, chart 2, no cost-centre plan
//
// Chart 1 (code classification):
//   1 "1" ATIVO · 2 "1.1" CIRCULANTE · 3 "1.1.01" Caixa · 4 "1.1.02" Bancos
//   · 5 "1.1.03" Clientes (participants) · 10 "2" PASSIVO · 11 "2.1"
//   · 12 "2.1.01" Fornecedores (participants) · 13 "2.1.02" Salários
// Chart 2: 101 "1" · 103 "1.1.01" Caixa · 112 "2.1.01" Fornecedores.
// Cost-centre plan 1: 1 "1" ADMINISTRAÇÃO · 2 "1.01" Diretoria
//   · 3 "1.02" Financeiro · 6 "2" COMERCIAL · 7 "2.01" Vendas.
//
// The test database is the session's, user 5 is logged in, the scripted
// dialog service answers, and no chooser is installed until a test does.

#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "tests/support/TestDatabase.h"

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zorv {

class SelecaoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_globais = hostGlobals();
        hostGlobals().WP_CODIGOUSUARIO = 5;
        hostGlobals().WP_REFERENCIA = 202406;
        auto s = std::make_unique<ScriptedDialogs>();
        dialogs = s.get();
        m_anterior = setDialogService(std::move(s));
        setExibeSelecao({});
        tela = std::make_unique<QWidget>();
        edEmpresa = new TEdit_Codigo_Search_QZM(tela.get());
        edEmpresa->setObjectName(QStringLiteral("edCODEMP"));
        edEmpresa->SetTipoCodigo(tcEmpresas);
        seed();
    }
    void TearDown() override
    {
        tela.reset();
        setExibeSelecao({});
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(m_anterior));
        hostGlobals() = m_globais;
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    void empresa(int codigo) { edEmpresa->SetCodigo(codigo ? QString::number(codigo) : QString()); }

    qint64 count(const QString &sql, const QVariantList &params = {}) { return Sql::scalar(conn(), sql, params).toLongLong(); }

    // The chooser answers through fn; it is called with the dialog and
    // clicks (or not) the dialog's buttons itself.
    void responde(std::function<void(QDialog &)> fn)
    {
        setExibeSelecao([fn](QDialog &d) {
            fn(d);
            return d.result() == QDialog::Accepted;
        });
    }
    static void clica(QDialog &d, const char *botao)
    {
        auto *b = d.findChild<QPushButton *>(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        b->click();
    }
    // The tree line of a code in a chooser's tree.
    static QTreeWidgetItem *linha(QTreeWidget *tree, int codigo)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == codigo)
                return *it;
        return nullptr;
    }

    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<QWidget> tela;
    TEdit_Codigo_Search_QZM *edEmpresa = nullptr;

private:
    void seed()
    {
        Connection &c = conn();
        const QString emp = QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODCENTROS) "
                                           "VALUES (?, ?, ?, ?, ?)");
        Sql::exec(c, emp, {1, QStringLiteral("Matriz Ltda"), QVariant(), 1, 1});
        Sql::exec(c, emp, {2, QStringLiteral("Filial Norte"), 1, 1, 1});
        Sql::exec(c, emp, {3, QStringLiteral("Filial Sul"), 1, 1, 1});
        Sql::exec(c, emp, {4, QStringLiteral("Sozinha S.A."), 0, 2, QVariant()});

        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                             "BDNIVEL, BDPARTICIPANTE) VALUES (?, ?, ?, ?, ?, ?, ?)");
        struct Conta {
            int plano, codigo;
            const char *cl, *nome;
            int tipo, participante;
        };
        const Conta contas[] = {
            {1, 1, "1", "ATIVO", 0, 0},           {1, 2, "1.1", "CIRCULANTE", 0, 0},     {1, 3, "1.1.01", "Caixa", 1, 0},
            {1, 4, "1.1.02", "Bancos", 1, 0},     {1, 5, "1.1.03", "Clientes", 1, 1},    {1, 10, "2", "PASSIVO", 0, 0},
            {1, 11, "2.1", "CIRCULANTE", 0, 0},   {1, 12, "2.1.01", "Fornecedores", 1, 1}, {1, 13, "2.1.02", "Salários", 1, 0},
            {2, 101, "1", "ATIVO", 0, 0},         {2, 103, "1.1.01", "Caixa", 1, 0},     {2, 112, "2.1.01", "Fornecedores", 1, 1},
        };
        for (const Conta &k : contas) {
            const QString cl = QString::fromLatin1(k.cl);
            Sql::exec(c, conta, {k.plano, k.codigo, cl, QString::fromUtf8(k.nome), k.tipo, int(cl.count(QLatin1Char('.'))) + 1,
                                 k.participante});
        }

        const QString cc = QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                                          "VALUES (1, ?, ?, ?, ?, ?)");
        struct Centro {
            int codigo;
            const char *cl, *nome;
            int tipo;
        };
        const Centro centros[] = {
            {1, "1", "ADMINISTRAÇÃO", 0}, {2, "1.01", "Diretoria", 1}, {3, "1.02", "Financeiro", 1},
            {6, "2", "COMERCIAL", 0},     {7, "2.01", "Vendas", 1},
        };
        for (const Centro &k : centros) {
            const QString cl = QString::fromLatin1(k.cl);
            Sql::exec(c, cc, {k.codigo, cl, QString::fromUtf8(k.nome), k.tipo, int(cl.count(QLatin1Char('.'))) + 1});
        }
    }

    HostGlobals m_globais;
    std::unique_ptr<DialogService> m_anterior;
};

} // namespace zorv
