/*
 * Puts the database, the session globals and the screen registry into a known state for the
 * referential mapping tests, and restores them afterwards. SetUp inserts the rows, logs a user in,
 * fixes today's date and registers the screens; TearDown works on the same shared state in a safe
 * order. A screen opened by class name can be a recorder, which leaves one text line per parameter
 * list in a static list that the test reads. The remaining helpers go straight to the tables, so a
 * test can prepare a mapping or check a stored one without passing through a screen.
 */
#include "tests/declarations/ReferencialFixture.h"

#include "declarations/uConfiguraPreparacaoContaReferencialECF.h"
#include "declarations/uPreparacaoContasReferencialECF.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"

#include <QAbstractButton>

namespace zorv::test {

// The list is static because the screen is created by class name and the test holds no pointer to
// the instance; the lines must outlive it.
QStringList &TelaReferencialGravadora::aberturas()
{
    static QStringList a;
    return a;
}

// Builds one line from the class name and one word per slot. The integer 10, an unnamed QWidget
// and an empty slot add "10 QWidget nil" after the name.
void TelaReferencialGravadora::SetListaObj(const TListaObj &lista)
{
    TfrSimples_QZM::SetListaObj(lista);
    QStringList partes{NomeClasse()};
    for (int i = 0; i < lista.Count(); ++i) {
        if (QObject *o = lista.Obj(i))
            partes << (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
        else if (lista.Kind(i) == TListaObj::SlotKind::Integer)
            partes << QString::number(lista.Integer(i));
        else
            partes << QStringLiteral("nil");
    }
    aberturas() << partes.join(QLatin1Char(' '));
}

void ReferencialTest::SetUp()
{
    DbBackendTest::SetUp();
    Connection &c = conn();
    // CriaUsuario, called further down, receives no connection, so the default has to be in place
    // before it.
    Connection::setDefaultConnection(&c);
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano comercial')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (20, 'Plano antigo')"));
    struct Conta {
        int codigo;
        const char *classificacao;
        const char *nome;
        int tipo;
        int grupo;
        const char *comp;
    };
    // The codes follow the tree: tipo 0 on the parent accounts, 1 on the leaves. Names go through
    // fromUtf8 because of the accents in "COMPENSAÇÃO"; the other texts are plain ASCII.
    for (const Conta &k : {Conta{100, "1", "ATIVO", 0, 0, "FALSE"}, Conta{110, "1.1", "CIRCULANTE", 0, 0, "FALSE"},
                           Conta{111, "1.1.01", "Caixa", 1, 0, "FALSE"}, Conta{112, "1.1.02", "Bancos", 1, 0, "FALSE"},
                           Conta{200, "2", "PASSIVO", 0, 1, "FALSE"}, Conta{211, "2.1", "Fornecedores", 1, 1, "FALSE"},
                           Conta{900, "9", "COMPENSAÇÃO", 0, 5, "TRUE"}, Conta{911, "9.1", "Avais", 1, 5, "TRUE"}})
        Sql::exec(c,
                  QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                 "BDGRUPOCTA, BDCTACOMP, BDDATACADCTA) VALUES (10, ?, ?, ?, ?, ?, ?, ?)"),
                  {k.codigo, QString::fromLatin1(k.classificacao), QString::fromUtf8(k.nome), k.tipo, k.grupo,
                   QString::fromLatin1(k.comp), QDate(2020, 1, 1)});
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (1, 'Comercial Ltda', 10)"));
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODPLAPADRAOREF) "
                                "VALUES (1, 202301, 'Comercial Ltda', 10, 1)"));
    Sql::exec(c, QStringLiteral("INSERT INTO TENQFED (BDCODEMP, BDREFEMP, BDFORMATRIBUTACAO) VALUES (1, 202301, 2)"));

    const int ana = TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaReferencial, true);
    // The previous globals are kept before they are overwritten, since they belong to the whole
    // process and TearDown must put them back.
    m_usuarioAnterior = hostGlobals().WP_CODIGOUSUARIO;
    m_nomeAnterior = hostGlobals().WP_NOMEUSUARIO;
    m_empresaAnterior = hostGlobals().WP_EMPRESA;
    hostGlobals().WP_CODIGOUSUARIO = ana;
    hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Ana");
    hostGlobals().WP_EMPRESA = 1;
    TEdit_Date_Padrao_QZM::SetHoje(QDate(2025, 3, 15));

    auto &reg = ClassRegistry::instance();
    // Registration is process-wide. A class already present is left alone, and m_registradas notes
    // just what this fixture added, so TearDown removes nothing that belongs to others.
    if (!reg.isRegistered(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"))) {
        uConfiguraPreparacaoContaReferencialECF_Initialization();
        m_registradas << QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF");
    }
    if (!reg.isRegistered(QStringLiteral("TfrPreparacaoContasReferencialECF"))) {
        uPreparacaoContasReferencialECF_Initialization();
        m_registradas << QStringLiteral("TfrPreparacaoContasReferencialECF");
    }
    for (const char *nome : {"TfrCadContasPlanoContas", "TfrCopiaPreparacaoBasePadraoQZMECF"})
        if (!reg.isRegistered(QString::fromLatin1(nome))) {
            RegisterClass<TelaReferencialGravadora>(QString::fromLatin1(nome));
            m_registradas << QString::fromLatin1(nome);
        }
    // Lines recorded by an earlier test would otherwise still be in the static list.
    TelaReferencialGravadora::aberturas().clear();

    m_dono = std::make_unique<QWidget>();
    // The edit is a child of m_dono, which deletes it in TearDown; edAno must not be used after
    // that. Its year 2024 matches the default year of the mapping helpers.
    edAno = new TEdit_Date_Padrao_QZM(tdAno, m_dono.get());
    edAno->setObjectName(QStringLiteral("edAnoDoDono"));
    edAno->SetData(QDate(2024, 1, 1));
}

void ReferencialTest::TearDown()
{
    // The widgets go first, while the connection and the registered classes still exist. The
    // default connection is cleared before the base class tears down its own.
    m_dono.reset();
    for (const QString &n : m_registradas)
        UnRegisterClass(n);
    TEdit_Date_Padrao_QZM::SetHoje(QDate());
    hostGlobals().WP_CODIGOUSUARIO = m_usuarioAnterior;
    hostGlobals().WP_NOMEUSUARIO = m_nomeAnterior;
    hostGlobals().WP_EMPRESA = m_empresaAnterior;
    Connection::setDefaultConnection(nullptr);
    DbBackendTest::TearDown();
}

void ReferencialTest::prepara(int conta, int grupo, int contaRef, int ano)
{
    // Zero or less is bound as SQL null: prepara(111, 3, 0) stores account 111 for 2024 with group
    // 3 and a null referential account.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODTPLAREF, "
                             "BDCODGRUPOCTA) VALUES (?, 10, ?, 1, ?, ?)"),
              {ano, conta, contaRef > 0 ? QVariant(contaRef) : QVariant(), grupo > 0 ? QVariant(grupo) : QVariant()});
}

int ReferencialTest::grupoGravado(int conta, int ano)
{
    // The fixed chart 10 and referential plan 1 are the ones prepara writes, so both look at the
    // same row.
    return Sql::scalar(conn(),
                       QStringLiteral("SELECT BDCODGRUPOCTA FROM PLANOS_TPLA_ECF WHERE BDANO = ? AND BDCODPLAPADRAO = 10 "
                                      "AND BDCODTPLA = ? AND BDCODPLAPADRAOREF = 1"),
                       {ano, conta})
        .toInt();
}

int ReferencialTest::contaRefGravada(int conta, int ano)
{
    return Sql::scalar(conn(),
                       QStringLiteral("SELECT BDCODTPLAREF FROM PLANOS_TPLA_ECF WHERE BDANO = ? AND BDCODPLAPADRAO = 10 "
                                      "AND BDCODTPLA = ? AND BDCODPLAPADRAOREF = 1"),
                       {ano, conta})
        .toInt();
}

QString ReferencialTest::ultimoLog()
{
    return Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT ORDER BY BDCODIGO DESC LIMIT 1")).toString();
}

int ReferencialTest::quantidadeLogs()
{
    return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")).toInt();
}

} // namespace zorv::test
