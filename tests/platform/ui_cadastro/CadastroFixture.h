/*
 * Provides a history register screen, written once as a template over its screen base, and a
 * fixture that seeds the table behind it. The constructor builds the inputs; SetDAOFactory later
 * creates the factory, binds the inputs to fields and hooks the container's events, each of which
 * appends its name to eventos. Tests steer the screen through tipoPost and recusaValidacao, open a
 * record by typing its two key parts, and compare the log. Set tipoPost before SetDAOFactory runs,
 * because it is read there once.
 */
#pragma once
// A register screen of history codes (HIST_TPHI: plan, code, name, skip
// complement) on the register base, its field container's events logged in
// order, over a fresh migrated database.

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorv::test {

// The base is a template parameter, so inherited members are reached through this->; a bare name
// would not be looked up in a dependent base.
template <class Base>
class TfrCadHistoricoBase : public Base {
public:
    explicit TfrCadHistoricoBase(QWidget *parent = nullptr) : Base(parent)
    {
        this->setWindowTitle(QStringLiteral("Cadastro de históricos"));
        this->resize(620, 260);
        auto *form = new QFormLayout(this->pnCadastro_Padrao);
        form->setContentsMargins(16, 14, 16, 14);
        form->setVerticalSpacing(8);
        edCODHIST = campo(QStringLiteral("edCODHIST"), 80);
        edCODTPHI = campo(QStringLiteral("edCODTPHI"), 80);
        edNOME = campo(QStringLiteral("edNOME"), -1);
        ckPULACOMPL = new QCheckBox(QStringLiteral("Pula o complemento no lançamento"), this->pnCadastro_Padrao);
        ckPULACOMPL->setObjectName(QStringLiteral("ckPULACOMPL"));
        form->addRow(QStringLiteral("Plano de históricos:"), edCODHIST);
        form->addRow(QStringLiteral("Código:"), edCODTPHI);
        form->addRow(QStringLiteral("Descrição:"), edNOME);
        form->addRow(QString(), ckPULACOMPL);
    }

    QLineEdit *edCODHIST = nullptr;
    QLineEdit *edCODTPHI = nullptr;
    QLineEdit *edNOME = nullptr;
    QCheckBox *ckPULACOMPL = nullptr;
    // Null until SetDAOFactory has run.
    TDAOFactory *mgr = nullptr;
    // tpMemory: the rows stay in memory until a master applies them.
    TTypePost tipoPost = tpTable;
    // Names in the order the events fired. The log grows until someone clears it, which abre does
    // before each opening.
    std::vector<std::string> eventos;
    // When true, the validation hook reports the record as inconsistent, so a test can make a save
    // fail without entering bad data.
    bool recusaValidacao = false;

protected:
    // Makes an input but leaves placing it to the caller. The object name is how ScreenDriver
    // finds the field. A width of 80 is an upper limit; zero or less, such as the -1 of edNOME,
    // sets none.
    QLineEdit *campo(const QString &nome, int largura)
    {
        auto *e = new QLineEdit(this->pnCadastro_Padrao);
        e->setObjectName(nome);
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    }

    TDAOFactory *SetDAOFactory() override
    {
        mgr = new TDAOFactory(this, QString(), QStringLiteral("tbHIST_TPHI"), QStringLiteral("HIST_TPHI"), dtFireBird,
                              tipoPost);
        TFieldsContainer *fc = this->FieldsContainer;
        // The two fields added with true form the record's key, the same pair that nome() selects
        // by.
        fc->Add(edCODHIST, ltInteger, true);
        fc->Add(edCODTPHI, ltInteger, true);
        fc->Add(edNOME, ltString);
        fc->Add(ckPULACOMPL, ltBoolean);
        // Builds a handler that logs one name. The inner lambda copies just the pointer, which
        // stays valid because the names passed are string literals.
        auto nota = [this](const char *nome) {
            return [this, nome](TFieldsContainer &) { eventos.emplace_back(nome); };
        };
        fc->BeforeLoadFields = nota("BeforeLoadFields");
        fc->AfterLoadFields = nota("AfterLoadFields");
        fc->OnClearFields = nota("ClearFields");
        fc->AfterInsert = nota("AfterInsert");
        fc->AfterPermissions = nota("AfterPermissions");
        fc->OnMensagemAbandonarAlteracoes = nota("MensagemAbandonarAlteracoes");
        fc->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) {
            eventos.emplace_back("ValidateOK");
            inconsistente = recusaValidacao;
        };
        fc->BeforeConfirmation = nota("BeforeConfirmation");
        // Takes a second argument, so nota does not fit. The flag is left as it came, which means
        // the hook watches the post without influencing it; BeforeDelete does the same.
        fc->BeforePost = [this](TFieldsContainer &, bool &) { eventos.emplace_back("BeforePost"); };
        fc->AfterApplyUpdates = nota("AfterApplyUpdates");
        fc->AfterConfirmationAggregates = nota("AfterConfirmationAggregates");
        fc->AfterConfirmation = nota("AfterConfirmation");
        fc->AfterPostClick = nota("AfterPostClick");
        fc->BeforeDelete = [this](TFieldsContainer &, bool &) { eventos.emplace_back("BeforeDelete"); };
        fc->AfterDelete = nota("AfterDelete");
        return mgr;
    }
};

// (No Q_OBJECT: a fixture header is not run through moc; the screens work
// the same without their own meta-object.)
class TfrCadHistorico : public TfrCadHistoricoBase<TfrCadastro_Padrao_QZM> {
public:
    using TfrCadHistoricoBase::TfrCadHistoricoBase;
};

class TfrDigHistorico : public TfrCadHistoricoBase<TfrDigitacao_Padrao_QZM> {
public:
    using TfrCadHistoricoBase::TfrCadHistoricoBase;
};

using Eventos = std::vector<std::string>;

class CadastroTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        // Plan 1 has codes 1, 2 and 5, with a gap at 3 and 4, and plan 2 repeats code 1. A lookup
        // by code alone would therefore be ambiguous.
        for (const auto &[plano, codigo, nome] : std::vector<std::tuple<int, int, const char *>>{
                 {1, 1, "Pagamento de fornecedores"},
                 {1, 2, "Recebimento de clientes"},
                 {1, 5, "Tarifas bancárias"},
                 {2, 1, "Depreciação do período"}})
            Sql::exec(conn(), QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (?, ?, ?)"),
                      {plano, codigo, QString::fromUtf8(nome)});
    }
    void TearDown() override
    {
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    QVariant nome(int plano, int codigo)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDNOME FROM HIST_TPHI WHERE BDCODHIST = ? AND BDCODTPHI = ?"),
                           {plano, codigo});
    }
    // Starts at 4, the number of seeded rows.
    qint64 linhas()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM HIST_TPHI")).toLongLong();
    }
    // Types a key the way a person does: plan, Tab, code, Tab.
    template <class T>
    void abre(ScreenDriver &d, T *tela, const QString &plano, const QString &codigo)
    {
        // Cleared before typing, so the log holds what this opening causes and nothing from
        // earlier steps.
        tela->eventos.clear();
        d.fill(QStringLiteral("edCODHIST"), plano);
        d.fill(QStringLiteral("edCODTPHI"), codigo);
    }
};

} // namespace zorv::test
