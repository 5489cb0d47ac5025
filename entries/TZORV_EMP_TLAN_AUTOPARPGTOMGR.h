#pragma once
// TZORV_EMP_TLAN_AUTOPARPGTOMGR: the payments of the instalments of an
// automatic entry of the "Parcelamento" type (ZORV_EMP_TLAN_AUTOPARPGTO, one
// row per instalment). RealizaContabilizacao posts a stored payment through
// the automatic-entry manager (FProvisaoDAO).

#include "entries/LancamentoAutomatico.h"
#include "platform/db/TDAOFactory.h"

namespace zorv {

class TZORV_EMP_TLAN_AUTOMGR;

// A payment the store refuses (an instalment that does not exist, amounts
// that do not close); the text is the user's message.
class EPagamentoParcelaRecusado : public EDatabase {
public:
    using EDatabase::EDatabase;
};

class TZORV_EMP_TLAN_AUTOPARPGTOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMP_TLAN_AUTOPARPGTO"

    TZORV_EMP_TLAN_AUTOPARPGTOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_EMP_TLAN_AUTOPARPGTOMGR *CreateMgr(QObject *owner, bool editing);

    // Opens one payment (company, key, instalment); false when none.
    bool SelectCadastro(int empresa, qint64 chave, int ordem);
    // The instalments of an automatic entry with their payment columns (the
    // instalment lookup: unpaid ones have a null BDDATAPGTO).
    void SelectConsulta(int empresa, qint64 chave);
    // The payments of an automatic entry (the payment lookup).
    void SelectParcelas(int empresa, qint64 chave);

    // Posts the shown stored payment; true when entries were posted.
    bool RealizaContabilizacao(bool mostraMensagem);

    TPagamentoParcela GetLinha() const { return TPagamentoParcela::Le(*this); }

    // The settlement rules, first failure only: the message to show, empty
    // when the payment closes with the instalment's original value. The
    // screen and the store both apply them.
    static QString ValidaPagamento(const TPagamentoParcela &pagamento, Currency valorOriginal);
    // One stored instalment (ZORV_EMP_TLAN_AUTOPAR); false when it does not exist.
    static bool LeParcela(Connection &c, int empresa, qint64 chave, int ordem, TParcelaAutomatica *parcela);
    bool LeParcela(int empresa, qint64 chave, int ordem, TParcelaAutomatica *parcela) const
    {
        return LeParcela(GetConnection(), empresa, chave, ordem, parcela);
    }
    // Before every post of the current row (edit or insert state): the
    // company's chart and plan of histories, as every stored payment carries
    // them, and zero in the amounts left empty.
    void PreparaGravacao(int empresa);

    // Messages.
    static inline const QString MsgNaoFecha = QStringLiteral("Os valores informados não fecham com o valor original!");
    static inline const QString MsgContaJuros = QStringLiteral("A conta de juros deve ser preenchida quando há juros!");
    static inline const QString MsgHistoricoJuros =
        QStringLiteral("O histórico de juros deve ser preenchido quando há juros!");
    static inline const QString MsgContaDesconto =
        QStringLiteral("A conta de desconto deve ser preenchida quando há desconto!");
    static inline const QString MsgHistoricoDesconto =
        QStringLiteral("O histórico de desconto deve ser preenchido quando há desconto!");
    static inline const QString MsgContaMulta = QStringLiteral("A conta de multa deve ser preenchida quando há multa!");
    static inline const QString MsgHistoricoMulta =
        QStringLiteral("O histórico de multa deve ser preenchido quando há multa!");
    static inline const QString MsgParcelaInexistente = QStringLiteral("Parcela não encontrada no lançamento automático.");

    TZORV_EMP_TLAN_AUTOMGR *FProvisaoDAO = nullptr;

protected:
    // Every payment written is checked again inside the write's transaction
    // against the instalment as stored then.
    void ChangesApplying(Connection &c, const ChangeLog &log) override;
};

} // namespace zorv
