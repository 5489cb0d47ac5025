#pragma once
// The closing screen's small world: chart 10 with the two result groups,
// head office 1 with branch 2 (online plan 7), company 3 alone (online plan
// 8, no preparation), histories of plan 1, and the screens the closing
// opens replaced by a recorder that keeps its class name, owner and
// parameters.
//
//   code  class.   name                    kind   group
//   1     1        Ativo                   title  0
//   11    1.1      Caixa                   anal.  0
//   2     2        Patrimônio líquido      title  2
//   21    2.1      Lucros acumulados       anal.  2
//   22    2.2      Prejuízos acumulados    anal.  2
//   40    4        Receitas                title  3
//   41    4.1      Receitas operacionais   title  3
//   411   4.1.01   Vendas                  anal.  3
//   42    4.2      Outras receitas         title  3
//   421   4.2.01   Juros recebidos         anal.  3
//   50    5        Despesas                title  4
//   51    5.1      Despesas gerais         title  4
//   511   5.1.01   Aluguel                 anal.  4
//   90    9        Apuração                title  5
//   91    9.1      Resultado do exercício  anal.  5
//
// Online plan 7 has a complete annual ordinary preparation and an annual
// political-parties preparation with accounts; no quarterly or monthly one.

#include "period_end/uEncExercicio.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {

// What a screen the closing opened received.
struct TelaAberta {
    QString classe;
    QPointer<QObject> dono;
    QVariantList parametros;   // integers as numbers, texts as texts, edits by objectName
    QList<int> contasPosicionadas;
};

// Stands in for every screen the closing opens: records and stays empty.
class TfrTelaGravadora : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrTelaGravadora(QWidget *parent = nullptr) : TfrSimples_QZM(parent), m_dono(parent) {}
    static QList<TelaAberta> &abertas()
    {
        static QList<TelaAberta> lista;
        return lista;
    }
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        TelaAberta t;
        t.classe = NomeClasse();
        t.dono = m_dono;
        for (int i = 0; i < lista.Count(); ++i) {
            if (lista.Kind(i) == TListaObj::SlotKind::Integer)
                t.parametros << lista.Integer(i);
            else if (auto *s = lista.As<TString_QZM>(i))
                t.parametros << s->GetValor();
            else if (QObject *o = lista.Obj(i))
                t.parametros << o->objectName();
            else
                t.parametros << QVariant();
        }
        abertas() << t;
    }
    Q_INVOKABLE void PosicionaNaConta(int conta) { m_posicionadas << conta; }
    QList<int> m_posicionadas;

private:
    QPointer<QObject> m_dono;
};

class EncExercicioTela : public DbBackendTest {
protected:
    static const QStringList &telasGravadas()
    {
        static const QStringList nomes{
            QStringLiteral("TfrPreparacaoEncerramentoExe"), QStringLiteral("TfrPreEncExePartidoPolitico"),
            QStringLiteral("TfrConsultaEncExercicio"), QStringLiteral("TfrFiltroConsultaEncerramentos"),
            QStringLiteral("TfrProcessoVinculoTransacao"), QStringLiteral("TfrPreparacaoContasReferencialECF"),
            QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF")};
        return nomes;
    }

    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        m_empresaHost = hostGlobals().WP_EMPRESA;
        hostGlobals().WP_EMPRESA = 0;
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 5, 15));
        TfrTelaGravadora::abertas().clear();
        m_registrouTela = !ClassRegistry::instance().isRegistered(QStringLiteral("TfrEncExercicio"));
        if (m_registrouTela)
            uEncExercicio_Initialization();
        for (const QString &n : telasGravadas())
            if (!ClassRegistry::instance().isRegistered(n) && RegisterClass<TfrTelaGravadora>(n))
                m_gravadoras << n;
        criaDados();
    }

    void TearDown() override
    {
        for (const QString &n : m_gravadoras)
            UnRegisterClass(n);
        if (m_registrouTela)
            uEncExercicio_Finalization();
        TfrTelaGravadora::abertas().clear();
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_EMPRESA = m_empresaHost;
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    void criaDados()
    {
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano')"));
        const struct {
            int code;
            const char *cl, *name;
            int kind, group;
        } plano[] = {
            {1, "1", "Ativo", 0, 0},
            {11, "1.1", "Caixa", 1, 0},
            {2, "2", "Patrimônio líquido", 0, 2},
            {21, "2.1", "Lucros acumulados", 1, 2},
            {22, "2.2", "Prejuízos acumulados", 1, 2},
            {40, "4", "Receitas", 0, 3},
            {41, "4.1", "Receitas operacionais", 0, 3},
            {411, "4.1.01", "Vendas", 1, 3},
            {42, "4.2", "Outras receitas", 0, 3},
            {421, "4.2.01", "Juros recebidos", 1, 3},
            {50, "5", "Despesas", 0, 4},
            {51, "5.1", "Despesas gerais", 0, 4},
            {511, "5.1.01", "Aluguel", 1, 4},
            {90, "9", "Apuração", 0, 5},
            {91, "9.1", "Resultado do exercício", 1, 5},
        };
        for (const auto &a : plano)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL) VALUES (10, ?, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), a.kind, a.group,
                       int(QString::fromUtf8(a.cl).count(QLatin1Char('.'))) + 1});
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 5, 'Zeramento')"));
        const struct {
            int emp, matriz, online;
            const char *nome;
        } empresas[] = {{1, 0, 7, "Matriz"}, {2, 1, 7, "Filial"}, {3, 0, 8, "Sozinha"}};
        for (const auto &e : empresas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, BDCODMATRIZ, "
                                     "BDCODPLANOONLINE) VALUES (?, ?, 10, 1, ?, ?)"),
                      {e.emp, QString::fromUtf8(e.nome), e.matriz > 0 ? QVariant(e.matriz) : QVariant(), e.online});
        for (int online : {7, 8})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO) "
                                     "VALUES (?, 'Online', 10)"),
                      {online});
        // The annual ordinary preparation of plan 7, and one political-parties
        // preparation of the year with one account.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE_PREP (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, "
                                 "BDCODPLAPADRAO, BDCODHIST, BDCODTPLA, BDCODTPHI) VALUES (7, 1, 0, 10, 1, 91, 5)"));
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE_PREP_PPLT (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, "
                                 "BDCODPLAPADRAO, BDCODTPLA, BDCODTPHI) VALUES (7, 1, 0, 10, 91, 5)"));
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_TENCEXE_PREP_CONTAS_PPLT (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, "
                                 "BDCODPLAPADRAO, BDCTAENC) VALUES (7, 1, 0, 10, 41)"));
    }

    // The screen opened by class name with the company typed and left.
    TfrEncExercicio *abre(ScreenDriver &d, int empresa = 1)
    {
        auto *t = d.open<TfrEncExercicio>(QStringLiteral("TfrEncExercicio"));
        if (empresa > 0) {
            d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
            EXPECT_EQ(t->GetEmpresa(), empresa);
        }
        return t;
    }

    // The offered accounts as the closing lists them in all-titles mode, put
    // into the list as its dataset would (the test does not depend on which
    // accounts a chart offers).
    static void carregaTitulos(TfrEncExercicio *t)
    {
        ClientDataSet ds;
        ds.AddFieldDef(QStringLiteral("CONTA"), FieldType::Integer);
        ds.AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 40);
        ds.AddFieldDef(QStringLiteral("BDNOMCTA"), FieldType::String, 60);
        ds.CreateDataSet();
        for (const auto &[conta, cls, nome] :
             {std::tuple{40, "4", "Receitas"}, std::tuple{41, "4.1", "Receitas operacionais"},
              std::tuple{411, "4.1.01", "Vendas"}, std::tuple{42, "4.2", "Outras receitas"},
              std::tuple{50, "5", "Despesas"}})
            ds.AppendRecord({conta, QString::fromUtf8(cls), QString::fromUtf8(nome)});
        t->lvLista->Carregar(ds);
    }

    // "code*" for a checked item, "code" otherwise, in list order.
    static QStringList marcas(TListViewDB_QZM *l)
    {
        QStringList r;
        for (int i = 0; i < l->Count(); ++i)
            r << l->Chave(l->Item(i)).toString() + (TListViewDB_QZM::IsChecked(l->Item(i)) ? QStringLiteral("*") : QString());
        return r;
    }

    std::unique_ptr<QObject> m_modulos;
    bool m_registrouTela = false;
    QStringList m_gravadoras;
    int m_empresaHost = 0;
};

} // namespace zorv::test
