/*
 * Keeps the rows of TUSUARIO and decides who may sign in or release a process. The helpers at the
 * top pick a connection, load a row into a Registro and enforce the password length; the public
 * methods build on them. Interactive checks end in IdentificaUsuario, which prompts, hands the
 * answer to Autentica and then reads the row again for the registered name and the administrator
 * flag. No user state is cached: each call reads the table, so a user made inactive is refused at
 * the next check. Hashing is done before a transaction opens, and writes are committed explicitly.
 */
#include "platform/accounting/TUsuarioMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/SenhaHash.h"
#include "platform/services/Dialogs.h"

#include <QSqlQuery>

namespace zorv {

namespace {

const QString kSenhaInvalida = QStringLiteral("Usuário ou senha inválidos.");

// Resolves the optional connection of the public methods: the one given wins, then the default
// one. With neither it throws, so callers can use the reference without a null check.
Connection &conexao(Connection *c)
{
    if (c)
        return *c;
    if (Connection *padrao = Connection::defaultConnection())
        return *padrao;
    throw EDatabase("Não há conexão com o banco de dados para consultar os usuários.");
}

// Flags are stored as text. " true " counts as set, while NULL, an empty string or "1" counts as
// not set.
bool verdadeiro(const QVariant &v) { return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }

struct Registro {
    int codigo = 0;
    QString nome;
    QString hash;
    QString sal;
    bool administrador = false;
    bool inativo = false;
};

// The column order is a contract with leRegistro and porNome, which read by position: name at 1,
// hash at 2, salt at 3. A new column belongs at the end.
const QString kSelect =
    QStringLiteral("SELECT BDCODUSU, BDNOMUSU, BDSENHAHASH, BDSENHASAL, BDADMINISTRADOR, BDINATIVO FROM TUSUARIO");

Registro leRegistro(const QSqlQuery &q)
{
    return {q.value(0).toInt(),   q.value(1).toString(),         q.value(2).toString(),
            q.value(3).toString(), verdadeiro(q.value(4)), verdadeiro(q.value(5))};
}

// Names are compared without regard to case (Unicode folding, so "joão"
// and "JOÃO" are one name); the table of users is small.
std::optional<Registro> porNome(Connection &c, const QString &nome)
{
    const QString procurado = nome.trimmed();
    if (procurado.isEmpty())
        return std::nullopt;
    // The comparison is done here and not in SQL, so it does not depend on the collation of the
    // database. Both sides are trimmed, and the first match ends the scan.
    QSqlQuery q = Sql::query(c, kSelect);
    while (q.next())
        if (q.value(1).toString().trimmed().compare(procurado, Qt::CaseInsensitive) == 0)
            return leRegistro(q);
    return std::nullopt;
}

std::optional<Registro> porCodigo(Connection &c, int codigo)
{
    QSqlQuery q = Sql::query(c, kSelect + QStringLiteral(" WHERE BDCODUSU = ?"), {codigo});
    if (q.next())
        return leRegistro(q);
    return std::nullopt;
}

void exigeSenhaValida(const QString &senha)
{
    // The text is measured as typed, without trimming, so spaces count. With a minimum of 6, five
    // characters throw and six pass.
    if (senha.size() < TUsuarioMGR::TamanhoMinimoSenha)
        throw EUsuario(QStringLiteral("A senha deve ter pelo menos %1 caracteres.").arg(TUsuarioMGR::TamanhoMinimoSenha));
}

} // namespace

bool TUsuarioMGR::ExisteUsuario(Connection *c)
{
    return Sql::scalar(conexao(c), QStringLiteral("SELECT COUNT(*) FROM TUSUARIO")).toInt() > 0;
}

int TUsuarioMGR::CriaUsuario(const QString &nome, const QString &senha, bool administrador, Connection *c)
{
    Connection &con = conexao(c);
    const QString limpo = nome.trimmed();
    if (limpo.isEmpty())
        throw EUsuario(QStringLiteral("Informe o nome do usuário."));
    if (limpo.size() > TUsuarioMGR::TamanhoMaximoNome)
        throw EUsuario(QStringLiteral("O nome do usuário pode ter no máximo %1 caracteres.").arg(TUsuarioMGR::TamanhoMaximoNome));
    exigeSenhaValida(senha);
    // The hash takes a noticeable time: computed before the write lock is taken.
    const SenhaHash::SenhaGuardada guardada = SenhaHash::gera(senha);

    // The duplicate check, the choice of the code and the insert share one transaction. Moving
    // either read before it would let another writer slip in between the check and the insert.
    Transaction tx(con);
    if (porNome(con, limpo))
        throw EUsuario(QStringLiteral("Já existe um usuário com o nome \"%1\".").arg(limpo));
    // COALESCE covers the empty table, where MAX is NULL: the first user gets 1. With codes 1, 2
    // and 7 the next is 8; gaps are not filled.
    const int codigo = Sql::scalar(con, QStringLiteral("SELECT COALESCE(MAX(BDCODUSU), 0) + 1 FROM TUSUARIO")).toInt();
    Sql::exec(con,
              QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDSENHAHASH, BDSENHASAL, BDADMINISTRADOR, "
                             "BDINATIVO) VALUES (?, ?, ?, ?, ?, 'FALSE')"),
              {codigo, limpo, guardada.hash, guardada.sal,
               administrador ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
    tx.commit();
    return codigo;
}

std::optional<int> TUsuarioMGR::Autentica(const QString &nome, const QString &senha, Connection *c)
{
    const std::optional<Registro> r = porNome(conexao(c), nome);
    // A row without a hash is treated like an unknown name. The password still goes through a
    // dummy check, so that these cases do not answer at once and reveal that there was nothing to
    // compare.
    if (!r || r->hash.isEmpty()) {
        SenhaHash::confereFicticio(senha);
        return std::nullopt;
    }
    const bool certa = SenhaHash::confere(senha, r->hash, r->sal);
    // The inactive flag is looked at only after the password was checked, so an inactive user
    // costs the same work as a wrong password. Both leave before the stored hash can be renewed.
    if (!certa || r->inativo)
        return std::nullopt;
    if (SenhaHash::precisaRegerar(r->hash)) {
        // A hash of a former scheme or cost is replaced while the password is
        // at hand; a change made meanwhile by somebody else wins.
        Connection &con = conexao(c);
        const SenhaHash::SenhaGuardada guardada = SenhaHash::gera(senha);
        Transaction tx(con);
        // The old hash in the WHERE clause makes this a conditional write: if the password changed
        // since the row was read, no row matches and the newer hash stays. The sign-in succeeds
        // either way.
        Sql::exec(con,
                  QStringLiteral("UPDATE TUSUARIO SET BDSENHAHASH = ?, BDSENHASAL = ? WHERE BDCODUSU = ? AND BDSENHAHASH = ?"),
                  {guardada.hash, guardada.sal, r->codigo, r->hash});
        tx.commit();
    }
    return r->codigo;
}

bool TUsuarioMGR::AlteraSenha(int codUsuario, const QString &senhaAtual, const QString &novaSenha, Connection *c)
{
    // Checked before the database is touched, so a short new password throws even when the current
    // one is wrong or the user is unknown.
    exigeSenhaValida(novaSenha);
    Connection &con = conexao(c);
    const std::optional<Registro> r = porCodigo(con, codUsuario);
    if (!r || r->hash.isEmpty()) {
        SenhaHash::confereFicticio(senhaAtual);
        return false;
    }
    if (!SenhaHash::confere(senhaAtual, r->hash, r->sal) || r->inativo)
        return false;
    const SenhaHash::SenhaGuardada guardada = SenhaHash::gera(novaSenha);
    Transaction tx(con);
    // Hash and salt are written together because confere needs the matching pair; updating one
    // alone would lock the user out.
    Sql::exec(con, QStringLiteral("UPDATE TUSUARIO SET BDSENHAHASH = ?, BDSENHASAL = ? WHERE BDCODUSU = ?"),
              {guardada.hash, guardada.sal, codUsuario});
    tx.commit();
    return true;
}

std::optional<TUsuarioMGR::TUsuarioLiberacao> TUsuarioMGR::IdentificaUsuario(QObject *, const QString &processo,
                                                                           const QString &usuarioFixo, Connection *c)
{
    TPedidoCredenciais pedido;
    pedido.titulo = QStringLiteral("Segurança do processo");
    pedido.mensagem = processo.trimmed().isEmpty()
                          ? QStringLiteral("Informe o usuário e a senha para liberar o processo.")
                          : QStringLiteral("Informe o usuário e a senha para liberar o processo: %1").arg(processo.trimmed());
    // Without a fixed user the host's current name is only a suggestion that can be overwritten in
    // the prompt.
    pedido.usuario = usuarioFixo.isEmpty() ? hostGlobals().WP_NOMEUSUARIO : usuarioFixo;
    pedido.usuarioFixo = !usuarioFixo.isEmpty();
    const std::optional<TCredenciais> dados = PedeCredenciais(pedido);
    if (!dados)
        return std::nullopt;
    // With a fixed user the name comes from the caller and not from the dialog's answer, so
    // nothing returned by the prompt can switch the person being checked.
    const QString nome = pedido.usuarioFixo ? usuarioFixo : dados->usuario;
    const std::optional<int> codigo = Autentica(nome, dados->senha, c);
    if (!codigo) {
        DlgWarOk(kSenhaInvalida);
        return std::nullopt;
    }
    // Autentica returns only the code, hence the second read. Typing "joão" for a user stored as
    // "JOÃO" answers "JOÃO". If the row has gone in between, the typed name is kept and the
    // administrator flag is false.
    const std::optional<Registro> r = porCodigo(conexao(c), *codigo);
    return TUsuarioLiberacao{*codigo, r ? r->nome : nome, r && r->administrador};
}

bool TUsuarioMGR::ShowSegurancaProcesso(QObject *owner, const QString &processo)
{
    return IdentificaUsuario(owner, processo).has_value();
}

bool TUsuarioMGR::ShowSeguranca(QObject *owner, const QString &nomeUsuario, bool, bool)
{
    const QString nome = nomeUsuario.trimmed().isEmpty() ? hostGlobals().WP_NOMEUSUARIO : nomeUsuario.trimmed();
    return IdentificaUsuario(owner, QString(), nome).has_value();
}

bool TUsuarioMGR::ShowSegurancaSoQzm(QObject *owner, QString *nomeUsuario, int *codUsuario, bool, bool)
{
    // No fixed name is passed, which is what opens the prompt to any active user.
    const std::optional<TUsuarioLiberacao> quem = IdentificaUsuario(owner, QString());
    if (!quem)
        return false;
    // Either pointer may be null when the caller does not need that value. On failure both targets
    // keep what they held.
    if (nomeUsuario)
        *nomeUsuario = quem->nome;
    if (codUsuario)
        *codUsuario = quem->codigo;
    return true;
}

QString TUsuarioMGR::NomeUsuario(int codUsuario, Connection *c)
{
    const std::optional<Registro> r = porCodigo(conexao(c), codUsuario);
    return r ? r->nome : QString();
}

QString TUsuarioMGR::NomeCompletoUsuario(int codUsuario, Connection *c)
{
    // A missing row and a blank full name look the same here; both fall through to NomeUsuario,
    // which answers an empty string for an unknown code.
    const QString completo =
        Sql::scalar(conexao(c), QStringLiteral("SELECT BDNOMECOMPLETO FROM TUSUARIO WHERE BDCODUSU = ?"), {codUsuario})
            .toString()
            .trimmed();
    return completo.isEmpty() ? NomeUsuario(codUsuario, c) : completo;
}

bool TUsuarioMGR::EhAdministrador(int codUsuario, Connection *c)
{
    const std::optional<Registro> r = porCodigo(conexao(c), codUsuario);
    // An inactive administrator does not count as one, even though the flag is still set in the
    // row.
    return r && r->administrador && !r->inativo;
}

void TUsuarioMGR::SetInativo(int codUsuario, bool inativo, Connection *c)
{
    Connection &con = conexao(c);
    Transaction tx(con);
    // An unknown code updates no row and raises nothing here, so callers get no sign that the user
    // was not found.
    Sql::exec(con, QStringLiteral("UPDATE TUSUARIO SET BDINATIVO = ? WHERE BDCODUSU = ?"),
              {inativo ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), codUsuario});
    tx.commit();
}

bool TfrSegurancaProcesso::Execute()
{
    const QString fixo = m_qualquer ? QString() : hostGlobals().WP_NOMEUSUARIO;
    const std::optional<TUsuarioMGR::TUsuarioLiberacao> quem = TUsuarioMGR::IdentificaUsuario(m_owner, m_processo, fixo);
    // A failed attempt resets m_quem to code 0, no name and no administrator right. Without this,
    // a second Execute that is cancelled would still show the person, and the rights, of the
    // first.
    m_quem = quem.value_or(TUsuarioMGR::TUsuarioLiberacao{});
    return quem.has_value();
}

} // namespace zorv
