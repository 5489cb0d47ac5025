// Reconciliation marks stored in one transaction. See MarcasConciliacao.h.

#include "platform/accounting/MarcasConciliacao.h"

#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TBloqueioCentralConciliacao.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zorv {

// Each cut falls on the first comma at or after tamanho characters from the start of the piece, so
// no key is split and a piece may run a little past tamanho. With tamanho 5, "10, 20, 30" gives
// "10, 20" and " 30": the comma is dropped and the blank after it is left for the caller to trim.
// An empty string gives no pieces.
QStringList CortaChavesMarcas(const QString &chaves, int tamanho)
{
    QStringList partes;
    const qsizetype n = chaves.size();
    qsizetype inicio = 0;
    while (inicio < n) {
        const qsizetype virgula = tamanho < n - inicio ? chaves.indexOf(u',', inicio + tamanho) : -1;
        if (virgula < 0) {
            partes << chaves.mid(inicio);
            break;
        }
        partes << chaves.mid(inicio, virgula - inicio);
        inicio = virgula + 1;
    }
    return partes;
}

QString TMarcasConciliacao::MensagemCentral()
{
    return QStringLiteral("A Central de Conciliações está aberta para esta conta e data: a conciliação do lançamento "
                          "não pode ser alterada agora.");
}

QString TMarcasConciliacao::MensagemAdministrador()
{
    return QStringLiteral("Somente um usuário administrador pode desconciliar lançamentos.");
}

TMarcasConciliacao::TMarcasConciliacao(Connection &c, QObject *owner) : m_c(c), m_owner(owner)
{
    m_liberacao = [this] { return TUsuarioMGR::IdentificaUsuario(m_owner, QStringLiteral("Desconciliar lançamentos")); };
}

namespace {

// Blanks around the flag and its case are ignored; a null or empty flag counts as not ticked.
bool verdadeiro(const QVariant &v) { return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }

// Both sides of one stored entry. Aplica updates it after each mark, so a later mark on the same
// entry starts from what the earlier one left, not from the row as first read.
struct Gravado {
    QString concD, concC;
    int tipo = 0, pendente = 0, debito = 0, credito = 0;
    QDate data;
};

// The stored rows of the marks, read inside the transaction, by lists of
// keys through one prepared statement (the last list padded with its last
// key), so a selection of many rows prepares it once.
std::map<std::pair<int, qint64>, Gravado> leGravados(Connection &c, const std::vector<MarcaConciliacao> &marcas)
{
    constexpr int kLista = 500;
    std::map<int, std::vector<qint64>> porEmpresa;
    for (const MarcaConciliacao &m : marcas)
        porEmpresa[m.empresa].push_back(m.chave);
    std::map<std::pair<int, qint64>, Gravado> out;
    Sql::Statement st(c, QStringLiteral("SELECT BDCHAVE, BDCONCD, BDCONCC, BDTIPOCONC, BDCONCILIACAOPENDENTE, "
                                        "COALESCE(BDDEBITO, 0), COALESCE(BDCREDITO, 0), BDDATA FROM ZORV_EMPRESAS_TLAN "
                                        "WHERE BDCODEMP = ? AND BDCHAVE IN (%1)")
                             .arg(Sql::marcadores(kLista)));
    for (auto &[empresa, chaves] : porEmpresa) {
        // Marking both sides of an entry sends its key twice; sorting puts the repeats together so
        // that unique can drop them.
        std::sort(chaves.begin(), chaves.end());
        chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
        // With 1,200 keys in one company the statement runs three times: 500 keys, 500 keys, then
        // 200 followed by 300 repeats of the last one. A value repeated inside IN returns no extra
        // row.
        for (size_t i = 0; i < chaves.size(); i += kLista) {
            QVariantList params{empresa};
            for (size_t j = 0; j < size_t(kLista); ++j)
                params << chaves[std::min(i + j, chaves.size() - 1)];
            st.exec(params);
            // A key without a row gets no element in the map, and Aplica then refuses its mark as
            // changed by another user.
            while (st.next())
                out[{empresa, st.value(0).toLongLong()}] = {st.value(1).toString(), st.value(2).toString(),
                                                            st.value(3).toInt(),    st.value(4).toInt(),
                                                            st.value(5).toInt(),    st.value(6).toInt(),
                                                            Dialect::toDate(st.value(7))};
        }
    }
    return out;
}

} // namespace

// The release is settled first; then the rows are read and each mark is checked and written in
// turn, with the audit before the commit. When a later mark is refused, marcas in the result may
// already hold earlier ones, so it counts only when gravado is true.
TMarcasConciliacao::Resultado TMarcasConciliacao::Aplica(const std::vector<MarcaConciliacao> &marcas)
{
    Resultado r;
    if (marcas.empty()) {
        r.gravado = true;
        return r;
    }
    bool desmarca = false;
    for (const MarcaConciliacao &m : marcas)
        desmarca = desmarca || (m.conciliadoAntes && !m.conciliado);
    // Asking before the transaction opens means none is held while the user answers. A cancelled
    // prompt or a user who is not an administrator leaves m_liberado false, so the next removal
    // asks again.
    if (desmarca && !m_liberado) {
        const auto usuario = m_liberacao ? m_liberacao() : std::nullopt;
        if (!usuario) {
            r.cancelado = true;
            return r;
        }
        if (!usuario->administrador) {
            r.mensagem = MensagemAdministrador();
            return r;
        }
        // Both values last as long as the object: later calls skip the prompt and still name this
        // user in their audit.
        m_liberado = true;
        m_usuarioLiberou = usuario->nome;
    }

    Transaction tx(m_c);
    auto gravados = leGravados(m_c, marcas);
    // Answers kept for this call, so that many marks on one account and date ask the centre once,
    // and many on one date ask the archive once.
    std::map<std::tuple<int, int, QDate>, bool> centrais;
    std::map<std::pair<int, QDate>, bool> arquivos;
    // (company, ticked) → keys, for the audit of many marks.
    std::map<std::pair<int, bool>, QStringList> chaves;
    // The array is indexed by lado, which must therefore be 0 or 1. The last condition repeats the
    // flag as read, with null taken as FALSE, so a row whose flag has changed since then is not
    // updated.
    Sql::Statement upd[2] = {
        Sql::Statement(m_c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = ?, BDTIPOCONC = ?, BDCONCILIACAOPENDENTE = ? "
                                           "WHERE BDCODEMP = ? AND BDCHAVE = ? AND UPPER(COALESCE(BDCONCD, 'FALSE')) = ?")),
        Sql::Statement(m_c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCC = ?, BDTIPOCONC = ?, BDCONCILIACAOPENDENTE = ? "
                                           "WHERE BDCODEMP = ? AND BDCHAVE = ? AND UPPER(COALESCE(BDCONCC, 'FALSE')) = ?"))};
    for (const MarcaConciliacao &m : marcas) {
        auto it = gravados.find({m.empresa, m.chave});
        if (it == gravados.end()) {
            r.mensagem = SqlProvider::changedByAnotherUser();
            return r;
        }
        Gravado &g = it->second;
        QString &flag = m.lado == 0 ? g.concD : g.concC;
        // The comparison uses the flag as left by earlier marks of this call: ticking the same
        // side twice with conciliadoAntes false is refused the second time.
        if (verdadeiro(flag) != m.conciliadoAntes) {
            r.mensagem = SqlProvider::changedByAnotherUser();
            return r;
        }
        const int conta = m.lado == 0 ? g.debito : g.credito;
        auto c = centrais.find({m.empresa, conta, g.data});
        if (c == centrais.end())
            c = centrais.emplace(std::make_tuple(m.empresa, conta, g.data),
                                 TBloqueioCentralConciliacao::CentralCobre(m_c, m.empresa, conta, g.data))
                    .first;
        if (c->second) {
            r.mensagem = MensagemCentral();
            return r;
        }
        auto a = arquivos.find({m.empresa, g.data});
        if (a == arquivos.end()) {
            QString msg;
            const bool arquivado = TArquivamentoContabil::TemArquivamentoContabil(m_c, QList<int>{m.empresa}, g.data, g.data,
                                                                                  false, &msg);
            a = arquivos.emplace(std::make_pair(m.empresa, g.data), arquivado).first;
            if (arquivado) {
                r.mensagem = msg;
                return r;
            }
        } else if (a->second) {
            return r;
        }
        // antes must be taken before flag is overwritten, since flag refers to the field inside g.
        // The kind is then worked out from both flags as they stand after this mark.
        const QString antes = verdadeiro(flag) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        const QString novo = m.conciliado ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        flag = novo;
        const QString coluna = m.lado == 0 ? QStringLiteral("BDCONCD") : QStringLiteral("BDCONCC");
        const int tipo = TLancamentoMGR::getTipoConciliacao(m_owner, false, g.concC, g.concD, QString::number(m.empresa),
                                                            QString::number(m.chave), coluna, false,
                                                            QString::number(g.tipo), &m_c);
        int pendente = g.pendente;
        // Bit 1 is the debit side and bit 2 the credit side. Ticking the debit of an entry with 3
        // leaves 2, with 1 leaves 0, and with 2 changes nothing; removing a tick keeps the value
        // as it was.
        if (m.conciliado) {
            const int bit = m.lado == 0 ? 1 : 2;
            if (pendente == 3)
                pendente = 3 - bit;
            else if (pendente == bit)
                pendente = 0;
        }
        if (upd[m.lado].exec({novo, tipo, pendente, m.empresa, m.chave, antes}) != 1) {
            r.mensagem = SqlProvider::changedByAnotherUser();
            return r;
        }
        g.tipo = tipo;
        g.pendente = pendente;
        r.marcas.push_back({m.empresa, m.chave, m.lado, m.conciliado, pendente, tipo});
        // A mark that leaves the side as it was is still written to the row, but stays out of the
        // key lists of the audit.
        if (m.conciliado != m.conciliadoAntes)
            chaves[{m.empresa, m.conciliado}] << QString::number(m.chave);
    }

    const QString usuario = QStringLiteral("Usuário logado: ") + hostGlobals().WP_NOMECOMPLETOUSUARIO;
    if (marcas.size() == 1) {
        const MarcaConciliacao &m = marcas.front();
        TLogEvent log(TAcaoLog::Processo, TLancamentoMGR::Tabela(), m.empresa);
        log.Add(usuario);
        if (!m.conciliado)
            log.Add(QStringLiteral("Usuário liberado: ") + m_usuarioLiberou);
        log.Add(QStringLiteral("Lançamento da chave: ") + QString::number(m.chave)
                + (m.conciliado ? QStringLiteral(" conciliado ") : QStringLiteral(" desconciliado ")) + m_origem
                + QStringLiteral(" a ") + (m.lado == 0 ? QStringLiteral("débito") : QStringLiteral("crédito"))
                + QStringLiteral("."));
        log.Gravar(m_c);
    } else {
        for (const auto &[k, lista] : chaves) {
            TLogEvent log(TAcaoLog::Processo, TLancamentoMGR::Tabela(), k.first);
            log.Add(usuario);
            if (!k.second)
                log.Add(QStringLiteral("Usuário liberado: ") + m_usuarioLiberou);
            log.Add(QStringLiteral("Lançamentos %1 %2: %3")
                        .arg(k.second ? QStringLiteral("conciliados") : QStringLiteral("desconciliados"), m_origem)
                        .arg(lista.size()));
            for (const QString &pedaco : CortaChavesMarcas(lista.join(QStringLiteral(", "))))
                log.Add(QStringLiteral("Chaves.: ") + pedaco.trimmed());
            log.Gravar(m_c);
        }
    }
    // The audit records went through the same connection, so they are committed together with the
    // marks.
    tx.commit();
    r.gravado = true;
    return r;
}

} // namespace zorv
