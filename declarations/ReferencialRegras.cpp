/*
 * Reads chart accounts and referential groups through SQL with bound parameters, and builds the
 * display texts and questions of the mapping screens. Nothing here asks the user or writes to the
 * base: callers pass a connection or a record already read, and act on the value returned. An
 * account is read first with LerContaPlano; that record then feeds both the search for a synthetic
 * ancestor and the two questions about compensation accounts. The taxation table is kept in
 * function statics, so the test that refuses a plan and the question that follows draw on the same
 * rows.
 */
#include "declarations/ReferencialRegras.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ListaObj.h"

#include <QMetaObject>
#include <QObject>
#include <QSqlQuery>
#include <QVariant>

namespace zorv::referencial {

// A missing account is not an error: the record comes back with Encontrada false, the plan and
// code asked for, empty texts and the defaults of the struct. Such a record looks like an unmarked
// analytic account, so test Encontrada where the difference matters.
TContaPlano LerContaPlano(Connection &c, int plano, int conta)
{
    TContaPlano r;
    r.Plano = plano;
    r.Codigo = conta;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT PLA.BDCTALON, PLA.BDNOMCTA, PLA.BDTIPCTA, PLA.BDCTACOMP FROM PLANOS_TPLA PLA "
                                            "WHERE PLA.BDCODPLAPADRAO = ? AND PLA.BDCODTPLA = ?"),
                             {plano, conta});
    if (q.next()) {
        r.Encontrada = true;
        r.Classificacao = q.value(0).toString().trimmed();
        r.Nome = q.value(1).toString().trimmed();
        r.Tipo = q.value(2).toInt();
        r.Compensacao = TBoolean_QZM::StrBDToBool(q.value(3).toString());
    }
    return r;
}

int ContaSinteticaMaisProxima(Connection &c, const TContaPlano &conta)
{
    if (!conta.Encontrada)
        return 0;
    if (conta.Tipo == 0)
        return conta.Codigo;
    QString classificacao = conta.Classificacao;
    for (;;) {
        const qsizetype ponto = classificacao.lastIndexOf(QLatin1Char('.'));
        // No dot left gives -1, and a leading dot gives 0, whose cut would leave an empty
        // classification; both end the search. Each pass shortens the text, so the loop cannot run
        // forever.
        if (ponto <= 0)
            return 0;
        classificacao.truncate(ponto);
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT pla.BDCODTPLA, pla.BDTIPCTA FROM PLANOS_TPLA pla "
                                                "WHERE pla.BDCODPLAPADRAO = ? AND pla.BDCTALON = ?"),
                                 {conta.Plano, classificacao});
        // More than one row may carry the same classification, so the rows are read until one has
        // type 0. A level that is missing, or holds only other kinds, falls through to the next
        // shorter classification.
        while (q.next())
            if (q.value(1).toInt() == 0)
                return q.value(0).toInt();
    }
}

QList<TGrupoECF> LerGruposECF(Connection &c)
{
    QList<TGrupoECF> r;
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT BDCODGRUPOCTA, BDNOME, BDCODGRUPOCTAEXP FROM TGRUPOCTA_ECF ORDER BY BDCODGRUPOCTA"));
    while (q.next())
        r.append(TGrupoECF{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt()});
    return r;
}

QObject *DonoDe(const QObject *o)
{
    if (!o)
        return nullptr;
    // A valid property wins even when the pointer in it is null. A screen stores that null when
    // its owner is destroyed, and the chain must then end here instead of going on to the present
    // parent.
    const QVariant guardado = o->property(PropriedadeDono);
    if (guardado.isValid())
        return guardado.value<QObject *>();
    return o->parent();
}

QString NomeClasse(const QObject *o)
{
    if (!o)
        return QString();
    // Qt gives the class name with its namespace, as in zorv::TfrRelBalancete; the part after the
    // last "::" is what callers compare with. A class without Q_OBJECT would answer with the name
    // of its nearest base that has it.
    const QString nome = QString::fromLatin1(o->metaObject()->className());
    const qsizetype p = nome.lastIndexOf(QLatin1String("::"));
    return p < 0 ? nome : nome.mid(p + 2);
}

QObject *getOwnerInComponent(QObject *inicio, const QString &nomeClasse)
{
    // The kept owner is an ordinary property, so nothing in Qt prevents two objects from naming
    // each other. The counter ends such a loop after 256 objects and the search then gives null.
    int guarda = 0;
    for (QObject *o = inicio; o && guarda < 256; o = DonoDe(o), ++guarda)
        if (NomeClasse(o) == nomeClasse)
            return o;
    return nullptr;
}

QString NomeDono(const QObject *dono) { return dono ? dono->objectName() : QString(); }

// Pass CodigoExportado here, not the group's own Codigo: they come from different columns and need
// not be equal.
bool GrupoSemContaReferencial(int codigoExportado) { return codigoExportado == 5 || codigoExportado == 9; }

QString TextoTipoConta(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("T");
    case 2:
        return QStringLiteral("C");
    default:
        return QString();
    }
}

QString NomeIndentado(const QString &nome, const QString &classificacao)
{
    // Classification 1.1.02 has two dots and gives two blanks; a top-level account such as 1 gives
    // none.
    return QString(classificacao.count(QLatin1Char('.')), QLatin1Char(' ')) + nome;
}

QString ContaOuVazio(int codigo, const QString &classificacao)
{
    if (codigo <= 0)
        return QStringLiteral("vazio");
    return QString::number(codigo) + QStringLiteral(" - ") + classificacao;
}

QString SimNao(bool valor) { return valor ? QStringLiteral("Sim") : QStringLiteral("Não"); }

namespace {
// Common opening of the two compensation questions. Code 120, classification 1.1.02 and name Caixa
// give "<usuario>, a conta contábil 120 - 1.1.02 - Caixa, ", and the caller goes on with the verb.
QString cabecalhoConta(const QString &usuario, const TContaPlano &conta)
{
    return usuario + QStringLiteral(", a conta contábil ") + QString::number(conta.Codigo) + QStringLiteral(" - ") +
           conta.Classificacao + QStringLiteral(" - ") + conta.Nome + QStringLiteral(", ");
}
} // namespace

QString MsgGrupoCompensacaoSemMarca(const QString &usuario, const TContaPlano &conta)
{
    return cabecalhoConta(usuario, conta) +
           QStringLiteral("não pertence ao grupo \"Contas de Compensação\". "
                          "Para vincular a conta neste grupo, a opção \"Conta de compensação\" deve "
                          "estar marcada no cadastro da conta, na aba \"Adicionais\". A preparação "
                          "incorreta da conta contábil em relação ao grupo referencial "
                          "pode gerar erros na validação do Sped ECD. Deseja continuar?");
}

QString MsgContaCompensacaoOutroGrupo(const QString &usuario, const TContaPlano &conta)
{
    return cabecalhoConta(usuario, conta) +
           QStringLiteral("pertence ao grupo \"Contas de Compensação\". A preparação incorreta da conta "
                          "contábil em relação ao grupo referencial pode gerar erros na validação do Sped ECD. "
                          "Deseja continuar?");
}

QString MsgRemoverContaRefGrupo(int codigoConta)
{
    return QString::fromUtf8(MsgGrupoSemContaRef) + QStringLiteral(" Deseja remover a conta ") +
           QString::number(codigoConta) + QStringLiteral("?");
}

QString MsgContaRefForaDoGrupo(const QString &contaRef)
{
    return QStringLiteral("A conta ") + contaRef + QStringLiteral(" não pertence ao grupo selecionado. Deseja removê-la?");
}

QString MsgDiferencaCadastro(const QString &usuario, const TCadastroEmpresa &cad, int planoEscolhido,
                             const QString &descricaoPlano, const QString &referencialEscolhido)
{
    // The chosen plan and its two names appear twice, once beside the company's registration and
    // once in the closing question. Of the registration, PlanoReferencial and FormaTributacao do
    // not enter the text.
    const QString escolhido = QString::number(planoEscolhido);
    return usuario + QStringLiteral(", a empresa ") + QString::number(cad.Empresa) + QStringLiteral(" - ^") +
           cad.NomeEmpresa + QStringLiteral(" utiliza o plano de contas: ") + QString::number(cad.Plano) +
           QStringLiteral(" - ^") + cad.NomePlano + QStringLiteral(" e o plano de contas referencial: ^") +
           cad.ApelidoReferencial + QStringLiteral(" para o ano selecionado.") +
           QStringLiteral(" E você selecionou o plano de contas: ") + escolhido + QStringLiteral(" - ^") +
           descricaoPlano + QStringLiteral(" e o plano de contas referencial: ^") + referencialEscolhido +
           QStringLiteral("\n") +
           QStringLiteral("^Realizar a preparação para o plano errado irá acarretar em problemas na exportação do "
                          "Sped ECD e ECF.") +
           QStringLiteral(" Portanto, o recomendado é acessar o cadastro da empresa selecionada e confirmar se as "
                          "informações de forma de tributação e plano de contas referencial estão corretas.") +
           QStringLiteral("\n\n") + QStringLiteral("^Confirma a preparação com o plano de contas ") + escolhido +
           QStringLiteral(" - ^") + descricaoPlano + QStringLiteral(" e o plano de contas referencial ^") +
           referencialEscolhido + QStringLiteral("?\n");
}

const TTributacaoReferencial *TributacaoReferencial(int formaTributacao)
{
    // The rows are built on the first call and live until the program ends, so callers may keep
    // the pointer but must not delete it. Each Exemplo is the first name of its Aceitos with
    // carets added; change the two together, or the question will suggest a plan that the test
    // refuses.
    static const TTributacaoReferencial presumido{
        QStringLiteral("^Lucro Presumido"),
        {QStringLiteral("PJ em Geral - Lucro Presumido"), QStringLiteral("Financeiras - Lucro Presumido")},
        1,
        QStringLiteral("^PJ^ em ^Geral - ^Lucro ^Presumido")};
    static const TTributacaoReferencial real{
        QStringLiteral("^Lucro ^Real"),
        {QStringLiteral("PJ em Geral"), QStringLiteral("Financeiras"), QStringLiteral("Seguradoras")},
        0,
        QStringLiteral("^PJ^ em ^Geral")};
    // Forms 3 and 4 share these names, the combo item and the example, and differ only in Texto.
    // The list has to be initialised before the two rows that copy it.
    static const QStringList imunes{QStringLiteral("Imunes e isentas em geral"),
                                    QStringLiteral("Financeiras - Imunes e Isentas"),
                                    QStringLiteral("Seguradoras - Imunes e Isentas")};
    static const TTributacaoReferencial imune{QStringLiteral("^Imune do ^IRPJ^"), imunes, 4,
                                              QStringLiteral("^Imunes e isentas em geral")};
    static const TTributacaoReferencial isento{QStringLiteral("^Isento do ^IRPJ^"), imunes, 4,
                                               QStringLiteral("^Imunes e isentas em geral")};
    switch (formaTributacao) {
    case 1:
        return &presumido;
    case 2:
        return &real;
    case 3:
        return &imune;
    case 4:
        return &isento;
    // Null means that the form sets no condition: PlanoAceitoNaTributacao then accepts whatever
    // plan is named, and MsgDiferencaTributacao writes "Nenhum" with no example.
    default:
        return nullptr;
    }
}

bool PlanoAceitoNaTributacao(int formaTributacao, const QString &nomePlano)
{
    const TTributacaoReferencial *t = TributacaoReferencial(formaTributacao);
    // Whole names are compared, with case, after the outer blanks are dropped. For form 2, "
    // Financeiras " passes and "Financeiras - Lucro Presumido" does not.
    return !t || t->Aceitos.contains(nomePlano.trimmed());
}

QString MsgDiferencaTributacao(int formaTributacao, const QString &referencialEscolhido)
{
    const TTributacaoReferencial *t = TributacaoReferencial(formaTributacao);
    const QString texto = t ? t->Texto : QStringLiteral("Nenhum");
    const QString exemplo = t ? t->Exemplo : QString();
    return QStringLiteral("A empresa selecionada possui a forma de tributação: ") + texto + QStringLiteral(".") +
           QStringLiteral(" ^Para que não ocorram erros na entrega do Sped ECD e ECF,  o indicado é realizar a "
                          "preparação do plano de contas referencial como por exemplo: ") +
           exemplo +
           QStringLiteral(", ou acesse o cadastro da empresa selecionada e confirme se as informações de forma de "
                          "tributação e plano de contas referencial estão corretas.") +
           QStringLiteral("\n\n") + QStringLiteral("Deseja continuar como ^") + referencialEscolhido +
           QStringLiteral("?\n");
}

} // namespace zorv::referencial
