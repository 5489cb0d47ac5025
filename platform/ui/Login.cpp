/*
 * Creates the first administrator and logs users in, each in two forms: one that asks through
 * dialogs and one that reads the password from a file. Both forms rely on TUsuarioMGR to create or
 * authenticate the user. The asking forms show refusals and ask again, while the file forms try
 * once and answer with false and a text in *erro. Either login ends in preencheGlobais, which
 * publishes the user to the rest of the program.
 */
#include "platform/ui/Login.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Connection.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"

#include <QFile>

namespace zorv {

namespace {

constexpr int kTentativas = 3;
const QString kTituloLogin = QStringLiteral("Acesso ao Zorvanta Contábil");
const QString kSenhaInvalida = QStringLiteral("Usuário ou senha inválidos.");
const QString kAdministradorPadrao = QStringLiteral("ADMIN");

// Called only with a code that Autentica returned, so a refused login leaves the globals as they
// were. The permissions are switched on last, when the user they apply to is already set.
void preencheGlobais(int codigo)
{
    hostGlobals().WP_CODIGOUSUARIO = codigo;
    hostGlobals().WP_NOMEUSUARIO = TUsuarioMGR::NomeUsuario(codigo);
    hostGlobals().WP_NOMECOMPLETOUSUARIO = TUsuarioMGR::NomeCompletoUsuario(codigo);
    // From a login on, the screens obey the user's permissions.
    TControleUsuario::SetAplicaPermissoes(true);
}

// The file forms call this first, so a missing connection is reported before the password file is
// opened.
bool haConexao(QString *erro)
{
    if (Connection::defaultConnection())
        return true;
    if (erro)
        *erro = QStringLiteral("Não há conexão com o banco de dados.");
    return false;
}

} // namespace

// senha must not be null and is written only on success; erro may be null.
bool LeSenhaDeArquivo(const QString &arquivo, QString *senha, QString *erro)
{
    auto recusa = [erro](const QString &texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return recusa(QStringLiteral("Não foi possível ler o arquivo de senha \"%1\".").arg(arquivo));
    // Room for the longest password in UTF-8 and a "\r\n"; a longer line is
    // known to be too long without reading the rest of the file.
    constexpr qint64 kBytesMaximos = 4 * TamanhoMaximoSenhaArquivo + 2;
    // The limit is 4 * 1024 + 2 = 4098 bytes, as a character takes at most four bytes in UTF-8.
    QByteArray bytes = f.readLine(kBytesMaximos);
    // A line is complete when its newline was read or the file ended; 4098 bytes with neither mean
    // that more follows. This has to be worked out before the line end is removed below.
    const bool linhaInteira = bytes.endsWith('\n') || f.atEnd();
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    QString linha = QString::fromUtf8(bytes);
    bytes.fill('\0');
    // Counts code points, not UTF-16 units: a character outside the basic plane counts as one
    // here, while QString::size() would count two.
    const qsizetype caracteres = linha.toUcs4().size();
    if (!linhaInteira || caracteres > TamanhoMaximoSenhaArquivo) {
        linha.fill(u'\0');
        return recusa(QStringLiteral("A senha do arquivo \"%1\" tem mais de %2 caracteres.")
                          .arg(arquivo)
                          .arg(TamanhoMaximoSenhaArquivo));
    }
    if (linha.isEmpty())
        return recusa(QStringLiteral("O arquivo de senha \"%1\" não tem a senha na primeira linha.").arg(arquivo));
    *senha = linha;
    return true;
}

bool CriaAdministradorInicial(QWidget *)
{
    // Checked before anything is asked, so the form is not filled in for nothing.
    if (TUsuarioMGR::ExisteUsuario()) {
        DlgWarOk(QStringLiteral("Já existe usuário cadastrado; o administrador inicial não foi criado."));
        return false;
    }
    TPedidoCredenciais pedido;
    pedido.titulo = QStringLiteral("Primeiro acesso");
    pedido.mensagem = QStringLiteral("Crie o usuário administrador do sistema. A senha deve ter pelo menos %1 "
                                     "caracteres e será pedida a cada acesso.")
                          .arg(TUsuarioMGR::TamanhoMinimoSenha);
    pedido.usuario = kAdministradorPadrao;
    pedido.confirmarSenha = true;
    // Ends only by cancelling, by creating the user or by an exception other than EUsuario, which
    // goes on to the caller. An EUsuario from CriaUsuario is shown and the form is offered again
    // with the name just typed.
    for (;;) {
        const std::optional<TCredenciais> dados = PedeCredenciais(pedido);
        if (!dados)
            return false;
        pedido.usuario = dados->usuario; // offered again after a refusal
        if (dados->usuario.trimmed().isEmpty()) {
            DlgWarOk(QStringLiteral("Informe o nome do usuário."));
            continue;
        }
        if (dados->senha != dados->confirmacao) {
            DlgWarOk(QStringLiteral("As senhas informadas não conferem."));
            continue;
        }
        try {
            TUsuarioMGR::CriaUsuario(dados->usuario, dados->senha, true);
            return true;
        } catch (const EUsuario &e) {
            DlgWarOk(e.message());
        }
    }
}

bool CriaAdministradorDeArquivo(const QString &nomeUsuario, const QString &arquivoSenha, QString *erro)
{
    if (!haConexao(erro))
        return false;
    QString senha;
    if (!LeSenhaDeArquivo(arquivoSenha, &senha, erro))
        return false;
    if (senha.size() < TUsuarioMGR::TamanhoMinimoSenha) {
        if (erro)
            *erro = QStringLiteral("A senha do arquivo \"%1\" deve ter pelo menos %2 caracteres.")
                        .arg(arquivoSenha)
                        .arg(TUsuarioMGR::TamanhoMinimoSenha);
        return false;
    }
    if (TUsuarioMGR::ExisteUsuario()) {
        if (erro)
            *erro = QStringLiteral("Já existe usuário cadastrado; o administrador inicial não foi criado.");
        return false;
    }
    // The name is trimmed, and one made only of spaces counts as empty.
    const QString nome = nomeUsuario.trimmed().isEmpty() ? kAdministradorPadrao : nomeUsuario.trimmed();
    try {
        TUsuarioMGR::CriaUsuario(nome, senha, true);
    } catch (const std::exception &e) {
        // Catches every std::exception, not just EUsuario, because a script learns the reason
        // through *erro.
        if (erro)
            *erro = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool EfetuaLogin(QWidget *)
{
    TPedidoCredenciais pedido;
    pedido.titulo = kTituloLogin;
    pedido.mensagem = QStringLiteral("Informe o usuário e a senha.");
    // Offers the name already held in the globals, if there is one.
    pedido.usuario = hostGlobals().WP_NOMEUSUARIO;
    int erradas = 0;
    // Only rejected credentials count. With kTentativas at 3, the first and second wrong tries
    // show the warning and ask again; the third shows the error and ends the loop with false.
    while (erradas < kTentativas) {
        const std::optional<TCredenciais> dados = PedeCredenciais(pedido);
        if (!dados)
            return false;
        pedido.usuario = dados->usuario;
        // The name is trimmed for this test but the password is not, so a password of spaces goes
        // on to Autentica and can cost a try.
        if (dados->usuario.trimmed().isEmpty() || dados->senha.isEmpty()) {
            // An Enter pressed too soon costs no try.
            DlgWarOk(QStringLiteral("Informe o usuário e a senha."));
            continue;
        }
        if (const std::optional<int> codigo = TUsuarioMGR::Autentica(dados->usuario, dados->senha)) {
            preencheGlobais(*codigo);
            return true;
        }
        ++erradas;
        if (erradas < kTentativas)
            DlgWarOk(kSenhaInvalida);
        else
            DlgErrOk(QStringLiteral("Usuário ou senha inválidos. O número máximo de %1 tentativas foi atingido.")
                         .arg(kTentativas));
    }
    return false;
}

// Makes a single attempt. An empty nomeUsuario is passed on as it is, with no default name as in
// CriaAdministradorDeArquivo.
bool EfetuaLoginDeArquivo(const QString &nomeUsuario, const QString &arquivoSenha, QString *erro)
{
    if (!haConexao(erro))
        return false;
    QString senha;
    if (!LeSenhaDeArquivo(arquivoSenha, &senha, erro))
        return false;
    const std::optional<int> codigo = TUsuarioMGR::Autentica(nomeUsuario, senha);
    if (!codigo) {
        if (erro)
            *erro = kSenhaInvalida;
        return false;
    }
    preencheGlobais(*codigo);
    return true;
}

} // namespace zorv
