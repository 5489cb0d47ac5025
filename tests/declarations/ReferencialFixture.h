#pragma once
// A small chart for the referential mapping screens: chart 10 of company 1,
// with assets (1 > 1.1 > Caixa, Bancos), a liability (2 > Fornecedores) and
// compensation accounts (9 > Avais, marked as compensation); the company is
// registered on chart 10 and referential plan 1 ("PJ em Geral") with
// taxation 2 (lucro real). The logged-in user is "Ana" (password kSenha).
// Screens open by class name; TfrCadContasPlanoContas and the copy screens
// are recorders that keep what they were given.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QStringList>

#include <memory>

namespace zorv::test {

inline const QString kSenhaReferencial = QStringLiteral("segredo-123");

// Registered under a borrowed class name; keeps the parameters it received.
class TelaReferencialGravadora : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TelaReferencialGravadora(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    void SetListaObj(const TListaObj &lista) override;
    // Class name and parameters (integers, or the objectName / class of objects) of every opening.
    static QStringList &aberturas();
};

// Stands in for the trial balance: the grid looks for this class in its owner chain.
class TfrRelBalancete : public QWidget {
    Q_OBJECT
public:
    explicit TfrRelBalancete(QWidget *parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("frRelBalancete")); }
};

// Stands in for the year-end closing, found the same way.
class TfrEncExercicio : public QWidget {
    Q_OBJECT
public:
    explicit TfrEncExercicio(QWidget *parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("frEncExercicio")); }
};

class ReferencialTest : public DbBackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Maps an account directly (grupo 0 / contaRef 0: null).
    void prepara(int conta, int grupo, int contaRef, int ano = 2024);
    // The stored group / referential account of an account (0: none or no row).
    int grupoGravado(int conta, int ano = 2024);
    int contaRefGravada(int conta, int ano = 2024);
    // The text of the last audit record.
    QString ultimoLog();
    int quantidadeLogs();

    // The year edit the opener hands over ([1]).
    TEdit_Date_Padrao_QZM *edAno = nullptr;

private:
    std::unique_ptr<QWidget> m_dono;
    QStringList m_registradas;
    int m_usuarioAnterior = 0;
    QString m_nomeAnterior;
    int m_empresaAnterior = 0;
};

} // namespace zorv::test
