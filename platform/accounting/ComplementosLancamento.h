#pragma once
// The complements of a journal entry and what travels between the entry
// screen and the screens that edit them.
//
// Some accounts ask for data of their own with each entry: the equity-method
// investee (ECF Y620), the income tax and CSLL withheld on financial
// investments (ECF Y570), the subaccount movement (auxiliary ledger of
// subaccounts), the real-estate development and unit, the Carnê-Leão holder,
// the DES-IF fee and the rural-producer book data. Each lives in a table of
// its own keyed by the entry (and, for most, the side) and is kept by an
// aggregate manager of the entry manager (ComplementosLancamentoMGR.h): its
// rows wait in memory and are written, deleted and copied to the trash with
// the entry, in the entry's transaction.
//
// A complement screen is opened by class name. The side-bound ones
// (Y570, subaccounts, real estate, Carnê-Leão, DES-IF) receive a manager
// list: [0] the side's complement manager, whose value record the opener has
// filled, [1] the entry manager. The equity-method and rural-producer
// screens receive the entry screen's parameter array instead (positions
// below). The screens filter the side's manager with FiltroLado and edit its
// rows; they never post to the database themselves.
//
// Read-only: a manager list holds managers only, so the flag that a third
// element would carry travels as the first parameter, a boxed Boolean
// (TBoolean_QZM) set to true. The entry screen's parameter array starts with
// the entry manager, so a screen opened from it is always editable.

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QString>

namespace zorv {

class TListaObj;

// Y570 (withholding on a credit to a financial-investment account).
struct TY570Values {
    int FDebCre = 1;      // always the credit side
    int FCodEmp = 0;
    qint64 FChave = 0;    // 0 while the entry is new
    int FConta = 0;       // the credit account
    Currency FValor;      // the entry value: the withheld amount proposed
};

// Auxiliary ledger of subaccounts (one row per company, key and side).
struct TRASValues {
    int FDebCre = 0;
    int FCodEmp = 0;
    qint64 FChave = 0;
    int FSubconta = 0;    // the side's account
    int FCorrelata = 0;   // its BDCODSUBCONTA
    int FNatureza = 0;    // its BDCODNATSUBCONTA
    QDate FData;          // the entry date
    Currency FValor;      // the entry value
};

// Real-estate development and unit of a side.
struct TIncorpValues {
    int FDebCre = 0;
    int FCodEmp = 0;
    qint64 FChave = 0;
    int FConta = 0;
    bool FEmpreendimento = false;   // the account is controlled by development
    bool FUnidImob = false;         // the account is controlled by unit
};

// DES-IF data of a side (revenue accounts of a financial institution).
struct TDESIFValues {
    int FDebCre = 0;
    int FCodEmp = 0;
    qint64 FChave = 0;
    int FConta = 0;
};

// Carnê-Leão data of a side (an individual's company).
struct TValuesAgregados {
    int Empresa = 0;
    qint64 Chave = 0;
    int DebCre = 0;       // 0 debit, 1 credit
    int Conta = 0;
    int Participante = 0; // the side's participant, proposed when the side has no row
};

namespace complemento {

// Positions of the manager list handed to a side-bound complement screen.
inline constexpr int kGerenteLado = 0;
inline constexpr int kGerenteLancamento = 1;

// Positions of the entry screen's parameter array (FListaObj) that the
// equity-method and rural-producer screens read: [0] the entry manager,
// [1] the company edit, [2] debit account, [3] credit account, [4] value,
// [5] key; then the debit and credit participant edits when filled.
inline constexpr int kParLancamento = 0;
inline constexpr int kParEmpresa = 1;
inline constexpr int kParDebito = 2;
inline constexpr int kParCredito = 3;
inline constexpr int kParValor = 4;
inline constexpr int kParChave = 5;

// The filter a side-bound screen puts on its manager: " BDDEBCRE = " and
// the side (0 debit, 1 credit).
inline QString FiltroLado(int lado) { return QStringLiteral(" BDDEBCRE = ") + QString::number(lado); }

// True when the first parameter is a boxed Boolean set to true.
bool SomenteLeitura(const TListaObj &params);

// The refusals of the complement screens.
inline const QString kMsgProdutorRuralObrigatorio = QStringLiteral("Você deve lançar o produtor rural!");
inline const QString kMsgEmpreendimentoObrigatorio =
    QStringLiteral("O empreendimento imobiliário é obrigatório para este tipo de conta!");
inline const QString kMsgUnidadeObrigatoria =
    QStringLiteral("A unidade imobiliária é obrigatória para este tipo de conta!");

} // namespace complemento

// What a complement screen writes back into the entry screen that opened it
// (its owner, found with dynamic_cast). The entry screen reads these in the
// launcher's after-close callback, since the launcher returns before the
// complement closes.
class IRecebeComplementos {
public:
    virtual ~IRecebeComplementos() = default;
    // Real estate: the development and unit chosen, and the acquirer and
    // contract number of the unit's sale.
    virtual void setEmpreendimento(int codigo) = 0;
    virtual void setUnidImobiliaria(int codigo) = 0;
    virtual void setAdquirente(const QString &adquirente) = 0;
    virtual void setContrato(const QString &contrato) = 0;
    // Rural producer: copy the entry to the partners with an exploration
    // contract, with this value.
    virtual void setCopiarProdutorRural(bool copiar) = 0;
    virtual void setValorCopiarProdutorRural(const Currency &valor) = 0;
    // Rural producer, on closing: the entry screen enabled again and its
    // permissions applied to its fields once more.
    virtual void ComplementoProdutorRuralFechado() = 0;
};

} // namespace zorv
