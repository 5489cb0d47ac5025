#pragma once
// The reconciliation marks of entry sides (BDCONCD / BDCONCC), as the
// on-screen ledger and the entry query tick them by hand.
//
//     TMarcasConciliacao marcas(conn, this);          // one per screen
//     auto r = marcas.Aplica({{empresa, chave, lado, conciliadoComoCarregado, novo}});
//     if (!r.gravado) DlgWarOk(r.mensagem);
//
// Every mark of one call is stored in one transaction with its audit
// record(s), or none is: a refusal or an error leaves everything as it was.
// A mark is refused
//   - while a reconciliation centre is open over the entry's company,
//     account (of that side) and date (TBloqueioCentralConciliacao);
//   - in an archived period (TArquivamentoContabil);
//   - when the side no longer holds what the screen loaded (another user
//     changed it): the "alterado ou excluído por outro usuário" message;
//   - when it removes a tick and no administrator released it: the release
//     is asked once per service (that is, once per screen).
// What is stored comes from the row read inside the transaction: the flag,
// the kind BDTIPOCONC (TLancamentoMGR::getTipoConciliacao from the stored
// kind) and BDCONCILIACAOPENDENTE, whose bit of the side is cleared when the
// side is ticked (a pending side that is reconciled is no longer pending).
//
// Audit: a single mark writes the entry query's record (user, released
// user, "Lançamento da chave: K conciliado manualmente a débito."); many
// marks write one record per kind of change (ticked, unticked) per company
// with their keys in lines of at most 50,000 characters cut at a comma.

#include "platform/accounting/TUsuarioMGR.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zorv {

class Connection;

struct MarcaConciliacao {
    int empresa = 0;
    qint64 chave = 0;
    int lado = 0;                 // 0 debit side (BDCONCD), 1 credit side (BDCONCC)
    bool conciliadoAntes = false; // the side as the screen loaded it
    bool conciliado = false;      // the value to store
};

struct MarcaGravada {
    int empresa = 0;
    qint64 chave = 0;
    int lado = 0;
    bool conciliado = false;
    int pendente = 0;
    int tipoConciliacao = 0;
};

class TMarcasConciliacao {
public:
    TMarcasConciliacao(Connection &c, QObject *owner = nullptr);

    // Who releases removing a tick: by default the framework's prompt
    // (TUsuarioMGR::IdentificaUsuario, "Desconciliar lançamentos").
    using Liberacao = std::function<std::optional<TUsuarioMGR::TUsuarioLiberacao>()>;
    void SetLiberacao(Liberacao f) { m_liberacao = std::move(f); }
    bool Liberado() const { return m_liberado; }
    // Text of the screen in the audit lines ("manualmente").
    void SetOrigem(const QString &origem) { m_origem = origem; }

    struct Resultado {
        bool gravado = false;
        bool cancelado = false; // the release prompt was cancelled
        QString mensagem;       // why nothing was stored
        std::vector<MarcaGravada> marcas;
    };
    Resultado Aplica(const std::vector<MarcaConciliacao> &marcas);

    static QString MensagemCentral();
    static QString MensagemAdministrador();

private:
    Connection &m_c;
    QObject *m_owner;
    Liberacao m_liberacao;
    bool m_liberado = false;
    QString m_usuarioLiberou;
    QString m_origem = QStringLiteral("manualmente");
};

// The keys of an audit record cut at a comma into pieces of about `tamanho`
// characters, as the reconciliation centre writes them.
QStringList CortaChavesMarcas(const QString &chaves, int tamanho = 50000);

} // namespace zorv
